#include "Features/Settings/Controls/SettingsPage.h"

#include "DesignSystem/Spacing.h"

#include <QVBoxLayout>

namespace vorla {

SettingsPage::SettingsPage(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the page leaves the keyboard where it was: a control that takes the keyboard for a moment
    // (the shortcut recorder) gives it back there. Tab still reaches the page to scroll it.
    setFocusPolicy(Qt::TabFocus);
    auto* content = new QWidget(this);
    content->setBackgroundRole(QPalette::Window);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(spacing::margins(spacing::horizontal | Qt::BottomEdge, Spacing::xLarge) +
                                   spacing::margins(Qt::TopEdge, Spacing::large));
    m_sections->setSpacing(spacing::points(Spacing::xLarge));
    m_sections->addStretch(1);
    setWidget(content);
}

void SettingsPage::addSection(QWidget* section) {
    // Sections stay above the closing stretch, in the order they are added.
    m_sections->insertWidget(m_sections->count() - 1, section);
}

} // namespace vorla
