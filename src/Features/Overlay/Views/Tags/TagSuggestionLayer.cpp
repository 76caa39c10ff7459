#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"

#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"
#include "Features/Overlay/Views/Tags/TagLayerGeometry.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"
#include "Features/Threads/ThreadStore.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <algorithm>

namespace vorla {

namespace {
constexpr int transitionMilliseconds = 160;
constexpr qreal pickerStartScale = 0.98;
// Around a card for its shadow to fall in.
constexpr int shadowRoom = 16;

qreal widestLabel(const QStringList& labels) {
    const QFontMetricsF metrics(VorlaFont::system(13));
    qreal widest = 0;
    for (const QString& label : labels) {
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    return widest;
}

enum class Entrance { growing, changing };

// The picker grows in as it fades, unless reduce motion is on; the suggestions only fade, and with reduce
// motion they change at once.
void enter(QWidget& holder, Entrance entrance) {
    if (entrance == Entrance::changing && reduceMotion::isOn()) {
        return;
    }
    auto* effect = new ScaleFadeEffect(pickerStartScale, &holder);
    if (entrance == Entrance::changing) {
        effect->setScaling(false);
    }
    effect->setProgress(0);
    holder.setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "progress", effect);
    animation->setDuration(transitionMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(1.0);
    // Once in, the card draws without the effect: an effect around the surface's own shadow effect can
    // leave the card out of a picture taken of the window.
    QObject::connect(animation, &QAbstractAnimation::finished, &holder,
                     [&holder] { holder.setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

TagSuggestionLayer::TagSuggestionLayer(OverlaySession& session, OverlayFocus& focus, Services services,
                                       QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_focus(focus)
    , m_services(std::move(services))
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_refresh->follow(&session, &OverlaySession::toolChanged);
    m_refresh->follow(&session, &OverlaySession::screenChanged);
    m_refresh->follow(&session, &OverlaySession::confirmationChanged);
    m_refresh->follow(&session.tags(), &TagEditor::changed);
    m_refresh->follow(&session.list(), &OverlayList::queryChanged);
    m_refresh->follow(&session.composer(), &ThreadComposer::changed);
    m_refresh->follow(&session.store(), &ThreadStore::tagsChanged);
    m_refresh->follow(&focus, &OverlayFocus::fieldChanged);
    m_refresh->follow(&TagSuggestionAnchor::changes(), &TagSuggestionAnchorChanges::changed);
    hide();
    m_refresh->request();
}

TagPickerView* TagSuggestionLayer::picker() const {
    return m_picker;
}

TagSuggestionsView* TagSuggestionLayer::suggestions() const {
    return m_suggestions;
}

QWidget* TagSuggestionLayer::card() const {
    return m_holder;
}

void TagSuggestionLayer::refreshNow() {
    m_refresh->flush();
}

void TagSuggestionLayer::refresh() {
    if (parentWidget() == nullptr) {
        return;
    }
    // A hidden layer is left out of its parent's layout: it takes the content's size before it places.
    setGeometry(parentWidget()->rect());
    const QMap<OverlayField::Kind, QRect> anchors = TagSuggestionAnchor::collect(*parentWidget());
    if (showPicker(anchors) || showSuggestions(anchors)) {
        show();
        return;
    }
    clearCard();
    hide();
}

bool TagSuggestionLayer::showPicker(const QMap<OverlayField::Kind, QRect>& anchors) {
    if (!m_session.isToolOpen(OverlayTool::Kind::tags) || !anchors.contains(OverlayField::tags)) {
        return false;
    }
    if (!m_picker) {
        clearCard();
        m_picker = new TagPickerView(
            m_session, {.close = [this] { OverlayCommands(m_session, m_focus).closeTagPicker(); },
                        .actionsPresented = m_services.actionsPresented,
                        .showActions =
                            [this](const QList<OverlayAction>& rows) {
                                if (m_services.showActions) {
                                    m_services.showActions(tr("Tags"), rows);
                                }
                            }});
        surface(m_picker);
        enter(*m_holder, Entrance::growing);
        // Its rows come and go as the user types: the card takes their height on the same turn, after the
        // picker has laid them out, so that no frame shows it at the old height.
        m_refresh->follow(&m_picker->picker(), &TagPicker::changed);
    }
    const tagLayerGeometry::PickerPlacement placement =
        tagLayerGeometry::picker(anchors.value(OverlayField::tags), size());
    m_picker->setMaximumPickerHeight(placement.maximumHeight);
    // The picker's own hint is current as soon as its rows are laid out; the card's follows a turn later.
    const int height = std::min(m_picker->sizeHint().height(), placement.bottom);
    place({placement.x, placement.bottom - height, placement.width, height});
    // The whole layer catches the click beside the picker.
    clearMask();
    return true;
}

bool TagSuggestionLayer::showSuggestions(const QMap<OverlayField::Kind, QRect>& anchors) {
    const std::optional<OverlayField>& focused = m_focus.field();
    if (m_session.tool() || (m_services.actionsPresented && m_services.actionsPresented()) ||
        m_session.confirmation() || !focused || !anchors.contains(focused->kind)) {
        return false;
    }
    const QStringList names = m_session.tags().suggestions(*focused);
    const bool creation = m_session.tags().offersNewTag(*focused);
    const QRect field = anchors.value(focused->kind);
    const std::optional<tagLayerGeometry::SuggestionsPlacement> placement = tagLayerGeometry::suggestions(
        field, size(), widestLabel(creation ? QStringList{TagSuggestionsView::tr("Create new tag")} : names),
        creation || !names.isEmpty());
    if (!placement) {
        return false;
    }
    if (!m_suggestions) {
        clearCard();
        m_suggestions = new TagSuggestionsView([this](const QString& name) {
            if (const std::optional<OverlayField>& field = m_focus.field()) {
                m_session.tags().accept(name, *field);
            }
        });
        surface(m_suggestions);
        enter(*m_holder, Entrance::changing);
    }
    const std::optional<TagCycle>& cycle = m_session.tags().runningCycle();
    m_suggestions->setContent({.names = names,
                               .showsCreation = creation,
                               .maximumHeight = placement->maximumHeight,
                               .selectedIndex = cycle && cycle->field() == *focused
                                                    ? std::optional<qsizetype>(cycle->index())
                                                    : std::nullopt});
    const int height = m_holder->sizeHint().height() - 2 * shadowRoom;
    place({placement->topLeft, QSize(placement->width, height)});
    // Only the card takes clicks; the rest of the overlay stays in reach.
    setMask(m_holder->geometry());
    return true;
}

void TagSuggestionLayer::surface(QWidget* content) {
    m_holder = new QWidget(this);
    // A card whose content asks for another size is placed anew.
    m_holder->installEventFilter(this);
    auto* room = new QVBoxLayout(m_holder);
    room->setContentsMargins(QMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom));
    auto* card = new FloatingSurface(CornerRadius::row, m_holder);
    room->addWidget(card);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins({});
    inside->addWidget(content);
    m_holder->show();
}

bool TagSuggestionLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_holder && event->type() == QEvent::LayoutRequest) {
        m_refresh->request();
    }
    return QWidget::eventFilter(watched, event);
}

void TagSuggestionLayer::clearCard() {
    if (m_holder) {
        // A key or a click of the card may still be on its way through it.
        m_holder->hide();
        m_holder->deleteLater();
    }
    m_holder = nullptr;
    m_picker = nullptr;
    m_suggestions = nullptr;
}

void TagSuggestionLayer::place(const QRect& cardRect) {
    m_holder->setGeometry(cardRect.adjusted(-shadowRoom, -shadowRoom, shadowRoom, shadowRoom));
}

void TagSuggestionLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_refresh->request();
}

void TagSuggestionLayer::mousePressEvent(QMouseEvent* event) {
    if (m_picker && event->button() == Qt::LeftButton) {
        OverlayCommands(m_session, m_focus).closeTagPicker();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace vorla
