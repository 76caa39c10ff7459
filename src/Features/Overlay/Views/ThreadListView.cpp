/*
 * Shows the search field at the top of an otherwise empty widget and ties it to the session's
 * search input.
 */
#include "Features/Overlay/Views/ThreadListView.h"

#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/OverlayTextField.h"

#include <QVBoxLayout>

namespace vorla {

ThreadListView::ThreadListView(OverlaySession& session, AppPreferences&, OverlayFocus& focus, QWidget* parent)
    : QWidget(parent) {
    // The binding reads searchInput, writes through setSearchInput and takes listQueryChanged as
    // its change signal, so the session holds the text. It refers to the session, which must
    // outlive the field.
    auto* field =
        new OverlayTextField(TextInputBinding::of(
                                 session, &OverlaySession::searchInput,
                                 [&session](const OverlayTextInput& input) { session.setSearchInput(input); },
                                 &OverlaySession::listQueryChanged),
                             {.placeholder = tr("Search threads"),
                              .accessibilityLabel = tr("Search"),
                              .font = font(),
                              .isSearch = true,
                              .highlightsTags = true,
                              .startsEditingAtEnd = false},
                             this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(field);
    layout->addStretch();
    // A request for the search field ends in setFocus() on this widget. The binding holds a bare
    // pointer, valid only while this view lives.
    focus.bind(OverlayField::search, [field](const OverlayField&) { field->setFocus(); });
}

void ThreadListView::setNow(Date) {}

} // namespace vorla
