/*
 * Lays out the Places tool and keeps it in step with the draft and the overlay's focus. The focus
 * object decides which row is selected: a click writes to it, and showFocusedRow copies it into
 * the list's own selection. Changes arrive by two paths. A coalesced refresh updates the error,
 * the prompt and the footer, while followDraft acts at once when Places come, go or move, because
 * the focus may have to move with them.
 */
#include "Features/Overlay/Views/Places/PlacesListView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/SlimScrollBar.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/SavedHistoryMenu.h"
#include "Features/Overlay/Views/Places/PlaceRowDelegate.h"
#include "Features/Overlay/Views/Places/PlacesListModel.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorla {

namespace {

// The list is as tall as its rows, down to what its panel leaves it, and scrolls the rest.
class PlacesListWidget final : public QListView {
public:
    using QListView::QListView;

    // Adds up the heights the delegate gives, gaps included. It uses the model without a check, so
    // one must be set before a layout asks for the size.
    QSize sizeHint() const override {
        int height = 0;
        for (int row = 0; row < model()->rowCount(); ++row) {
            height += sizeHintForRow(row);
        }
        return {QListView::sizeHint().width(), height};
    }
    // Lets the layout squeeze the list below the height of its rows, at which point it scrolls.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // The overlay's key router moves among the rows; keys it leaves must not move the list's own.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

QLabel* label(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent) {
    QLabel* made = label(text, font, parent);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, VorlaColor::secondaryLabel(palette));
    made->setPalette(palette);
    return made;
}

// Keeps the order, so comparing two results reveals a move as well as an addition or a removal,
// but not an edit within a Place.
QList<QUuid> idsOf(const QList<ThreadReference>& places) {
    QList<QUuid> ids;
    for (const ThreadReference& place : places) {
        ids.append(place.id);
    }
    return ids;
}

} // namespace

// The model is made before this view connects to the focus, so on a change of focus its rows are
// updated first and the list's selection second. m_draftIDs starts from the present draft, so the
// first change signal is measured against what is already shown.
PlacesListView::PlacesListView(const OverlayScene& scene, const PlacesEditor& places,
                               const ThreadComposer& composer, const OverlayCommands& commands,
                               OverlayFocus& focus, std::function<void()> showActions, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_places(places)
    , m_composer(composer)
    , m_commands(commands)
    , m_focus(focus)
    , m_focusAlive(&focus)
    , m_model(new PlacesListModel(scene, places, composer, focus, this))
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this))
    , m_error(new QLabel(this))
    , m_list(new PlacesListWidget(this))
    , m_prompt(new QWidget(this))
    , m_add(new CommandHint({}, this))
    , m_edit(new CommandHint({}, this))
    , m_draftIDs(idsOf(places.draftPlaces())) {
    setAccessibleName(QStringLiteral("Places"));
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::small));

    auto* header = label(QStringLiteral("Places"), VorlaFont::system(18, QFont::DemiBold), this);
    header->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    overlayAccessibility::setRole(*header, QAccessible::Heading);
    layout->addWidget(header);

    m_error->setFont(VorlaFont::system(12));
    // An error text is shown literally, even if it contains something that looks like markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, VorlaColor::red(errorPalette));
    m_error->setPalette(errorPalette);
    layout->addWidget(m_error);

    auto* prompt = new QVBoxLayout(m_prompt);
    prompt->setContentsMargins(spacing::margins(Spacing::small));
    prompt->setSpacing(spacing::points(Spacing::xSmall));
    prompt->addWidget(
        label(QStringLiteral("Where can you pick this up?"), VorlaFont::system(15, QFont::Medium), m_prompt));
    prompt->addWidget(secondaryLabel(QStringLiteral("Paste a thread, URL, or another reference."),
                                     VorlaFont::system(13), m_prompt));
    layout->addWidget(m_prompt);

    // The model goes in before the list joins the layout, because the list's size hint reads it.
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PlaceRowDelegate(*m_model, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The focused row is the selected one; the list's own selection mirrors it for screen readers.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The router moves among the rows; the list only holds the keyboard for them.
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With Maximum the size hint is the upper limit of the height, so a short list does not
    // stretch to fill the panel.
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // Makes the list emit a signal for its context menu instead of passing the event up to
    // contextMenuEvent.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setAccessibleName(QStringLiteral("Places"));
    slimScrollBar::apply(*m_list->verticalScrollBar());
    layout->addWidget(m_list);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::small));
    footer->setSpacing(spacing::points(Spacing::large));
    footer->addWidget(m_add);
    footer->addStretch();
    footer->addWidget(m_edit);
    footer->addWidget(new CommandHint({.title = QStringLiteral("Actions"),
                                       .key = QStringLiteral("⌘K"),
                                       .icon = std::nullopt,
                                       .enabled = true,
                                       .action = std::move(showActions)},
                                      this));
    layout->addLayout(footer);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { clickRow(index.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &PlacesListView::showRowMenu);
    // A rebuild may change the number and heights of the rows, so the layout has to ask for the
    // size again. The model reset also drops the list's selection, which is therefore applied
    // anew.
    connect(m_model, &PlacesListModel::rebuilt, this, [this] {
        m_list->updateGeometry();
        showFocusedRow();
    });
    connect(&focus, &OverlayFocus::fieldChanged, this, &PlacesListView::showFocusedRow);
    connect(&places, &PlacesEditor::changed, this, &PlacesListView::followDraft);
    // The callback captures this view, which is why the destructor has to release it.
    focus.bind(OverlayField::place, this, [this](const OverlayField&) {
        takeKeyboard();
        showFocusedRow();
    });
    // The focus may have come to a row before this view was made to show it.
    if (focus.field() && focus.field()->kind == OverlayField::place) {
        takeKeyboard();
    }
    m_refresh->follow(&places, &PlacesEditor::changed);
    m_refresh->follow(&composer, &ThreadComposer::changed);
    m_refresh->follow(&scene.status(), &OverlayStatusLine::errorChanged);
    m_refresh->follow(&focus, &OverlayFocus::fieldChanged);
    // The signals report later changes alone, so the present state is shown here once by hand.
    refresh();
    showFocusedRow();
}

PlacesListView::~PlacesListView() {
    // The overlay's focus may go before its views do.
    if (m_focusAlive) {
        // m_focus is a plain reference and cannot tell whether its object still exists; the
        // QPointer beside it turns null when that object is destroyed.
        m_focus.release(OverlayField::place, this);
    }
}

// Works everything out from the current state and keeps nothing between calls, so it can run at
// any time and as often as needed.
void PlacesListView::refresh() {
    const PlacesEditor& places = m_places;
    const std::optional<QString>& error = m_scene.status().error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    // Removed Places still have rows. A draft whose only saved Place is pending removal therefore
    // shows the list, not the prompt.
    const bool empty = places.draftPlaces().isEmpty() && places.removedPlaces().isEmpty();
    m_prompt->setVisible(empty);
    m_list->setVisible(!empty);
    // A hidden list cannot take the keyboard, so when it is empty the focus given to this view
    // goes to the add hint.
    setFocusProxy(empty ? static_cast<QWidget*>(m_add) : m_list);

    const PlaceCommands commands = m_commands.places();
    m_add->setContent({.title = QStringLiteral("Add place"),
                       .key = QStringLiteral("⌘N"),
                       .icon = std::nullopt,
                       .enabled = m_composer.canCompose(),
                       .action = [this] { m_commands.places().showEditor(std::nullopt); }});
    const std::optional<ThreadReference> selected = commands.selectedPlace();
    // The lambda runs only if a Place is selected, so dereferencing it there is valid. An action
    // that is enabled but has nothing to perform does not count as editable.
    const bool editable = selected && [&] {
        const OverlayAction edit = commands.placeAction(PlaceCommands::Command::edit, *selected);
        return edit.enabled && edit.perform;
    }();
    // Without an editable selection the hint stays in the footer, disabled. Its action asks for
    // the commands anew when pressed and does not keep the local copy.
    m_edit->setContent({.title = QStringLiteral("Edit place"),
                        .key = QStringLiteral("↩"),
                        .icon = std::nullopt,
                        .enabled = editable,
                        .action = [this] { m_commands.places().editSelectedPlace(); }});
}

// Ignores changes that leave the draft's Places and their order alone, such as an edited title;
// the coalesced refreshes pick those up.
void PlacesListView::followDraft() {
    QList<QUuid> ids = idsOf(m_places.draftPlaces());
    if (ids == m_draftIDs) {
        return;
    }
    m_draftIDs = std::move(ids);
    if (!m_commands.places().selectedPlace()) {
        // If B had the focus in A, B, C and is gone from the selection, the focus goes to A. An
        // empty draft clears the focus altogether.
        m_focus.setField(m_draftIDs.isEmpty() ? std::nullopt
                                              : std::optional(OverlayField::placeRow(m_draftIDs.first())));
    }
    // The rows must hold the new Places before the focused one is looked up. Otherwise a Place
    // just added would not be found and the selection would be cleared.
    m_model->flush();
    showFocusedRow();
}

void PlacesListView::takeKeyboard() {
    // isVisible() is also false while a parent is hidden. The flag then makes showEvent ask for
    // the keyboard again.
    m_focusOnShow = !m_list->isVisible();
    m_list->setFocus(Qt::OtherFocusReason);
}

void PlacesListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reading the flag also clears it, so a later showing does not take the keyboard from another
    // widget.
    if (std::exchange(m_focusOnShow, false)) {
        m_list->setFocus(Qt::OtherFocusReason);
    }
}

void PlacesListView::showFocusedRow() {
    const std::optional<OverlayField>& focused = m_focus.field();
    const std::optional<int> row =
        focused && focused->kind == OverlayField::place ? m_model->rowOf(focused->placeID) : std::nullopt;
    // The focus is on something else, or on a Place the rows do not hold.
    if (!row) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(*row);
    // Moves the current index along with the selection, so the two do not point at different rows.
    // The scrolling that follows does nothing if the row is already in sight.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void PlacesListView::clickRow(int row) {
    // Copied, not referenced: setting the focus or activating the Place may lead to a rebuild,
    // which destroys the row it came from.
    const ThreadReference place = m_model->row(row).place;
    m_focus.setField(OverlayField::placeRow(place.id));
    m_commands.places().activate(place);
}

// The position is in the viewport's coordinates, which suits indexAt and is why the viewport maps
// it to the screen. Below the last row there is no valid index, and the menu offers just the
// history.
void PlacesListView::showRowMenu(const QPoint& position) {
    QMenu menu(this);
    const QModelIndex index = m_list->indexAt(position);
    if (index.isValid()) {
        const ThreadReference place = m_model->row(index.row()).place;
        for (const OverlayAction& action : m_commands.places().placeActions(place)) {
            QAction* item = menu.addAction(action.title);
            item->setEnabled(action.enabled && action.perform);
            // The lambda keeps its own copy of the action, as the loop variable refers into a
            // temporary list that is gone once the menu opens.
            connect(item, &QAction::triggered, this, [action] { action.run(); });
        }
        menu.addSeparator();
    }
    // Declared after its parent menu, so it is destroyed first and leaves the parent's children
    // before that can delete it. Both live through exec, which returns once the menu closes.
    SavedHistoryMenu history(m_scene, m_commands, &menu);
    menu.addMenu(&history);
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

// Handles right clicks that land outside the list, where there is no row to act on.
void PlacesListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    SavedHistoryMenu history(m_scene, m_commands, &menu);
    menu.addMenu(&history);
    menu.exec(event->globalPos());
}

} // namespace vorla
