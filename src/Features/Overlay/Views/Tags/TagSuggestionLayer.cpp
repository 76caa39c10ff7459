#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"

#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/Motion.h"
#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"
#include "Features/Overlay/Views/Tags/TagLayerGeometry.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"
#include "Features/Threads/ThreadStore.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace vorla {

namespace {
constexpr std::chrono::milliseconds transitionDuration{160};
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

// Fades a card's holder in (to 1) or out (to 0) from wherever it stands, the picker growing from or
// shrinking to 98 % as it fades. Under Reduce Motion the picker only fades, and the suggestions come and go
// at once.
void fade(QWidget& holder, bool picker, qreal to, std::function<void()> atEnd) {
    qDeleteAll(holder.findChildren<Motion*>(Qt::FindDirectChildrenOnly));
    auto* effect = qobject_cast<ScaleFadeEffect*>(holder.graphicsEffect());
    if (effect == nullptr) {
        effect = new ScaleFadeEffect(pickerStartScale, &holder);
        effect->setScaling(picker && effect->scales());
        effect->setProgress(1 - to);
        holder.setGraphicsEffect(effect);
    }
    const qreal from = effect->progress();
    auto* change = new Motion(
        MotionCurve::easeInOut(transitionDuration),
        [effect = QPointer(effect), from, to](qreal progress) {
            if (effect) {
                effect->setProgress(motion::between(from, to, progress));
            }
        },
        &holder, picker ? Motion::Kind::fade : Motion::Kind::movement);
    change->run(std::move(atEnd));
}

// Once in, the card draws without the effect: an effect around the surface's own shadow effect can leave
// the card out of a picture taken of the window.
void enter(QWidget& holder, bool picker) {
    fade(holder, picker, 1, [&holder] { holder.setGraphicsEffect(nullptr); });
}

// The suggestions as they looked before their names changed, fading out over the new ones.
class FadingPicture final : public QWidget {
public:
    FadingPicture(const QPixmap& picture, QWidget& holder)
        : QWidget(&holder)
        , m_picture(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(QRect(QPoint(), picture.deviceIndependentSize().toSize()));
        auto* change = new Motion(
            MotionCurve::easeInOut(transitionDuration),
            [this](qreal progress) {
                m_opacity = 1 - progress;
                update();
            },
            this);
        show();
        raise();
        change->run([this] { deleteLater(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    const QPixmap m_picture;
    qreal m_opacity = 1;
};
} // namespace

TagSuggestionLayer::TagSuggestionLayer(const OverlayScene& scene, Features features,
                                       const OverlayCommands& commands, OverlayFocus& focus,
                                       Services services, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_tagEditor(features.tags)
    , m_commands(commands)
    , m_focus(focus)
    , m_services(std::move(services))
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_refresh->follow(&scene.stage(), &OverlayStage::toolChanged);
    m_refresh->follow(&scene.stage(), &OverlayStage::screenChanged);
    m_refresh->follow(&scene.stage(), &OverlayStage::confirmationChanged);
    m_refresh->follow(&features.tags, &TagEditor::changed);
    m_refresh->follow(&features.list, &OverlayList::queryChanged);
    m_refresh->follow(&features.composer, &ThreadComposer::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::tagsChanged);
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
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        show();
        return;
    }
    clearCard();
    // A card on its way out stays in sight, though out of reach of the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setVisible(m_leaving != nullptr);
}

bool TagSuggestionLayer::showPicker(const QMap<OverlayField::Kind, QRect>& anchors) {
    const std::shared_ptr<TagPicker>& picker = m_scene.tagPicker();
    if (!picker || !anchors.contains(OverlayField::tags)) {
        return false;
    }
    // A picker opened afresh since the last look gets a view of its own.
    if (!m_picker || &m_picker->picker() != picker.get()) {
        clearCard();
        m_picker = new TagPickerView(picker, m_commands.tags(), m_services.showActions);
        surface(m_picker);
        enter(*m_holder, true);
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
    if (m_scene.stage().tool() || (m_services.actionsPresented && m_services.actionsPresented()) ||
        m_scene.stage().confirmation() || !focused || !anchors.contains(focused->kind)) {
        return false;
    }
    const QStringList names = m_tagEditor.suggestions(*focused);
    const bool creation = m_tagEditor.offersNewTag(*focused);
    const QRect field = anchors.value(focused->kind);
    const std::optional<tagLayerGeometry::SuggestionsPlacement> placement = tagLayerGeometry::suggestions(
        field, size(), widestLabel(creation ? QStringList{TagSuggestionsView::tr("Create new tag")} : names),
        creation || !names.isEmpty());
    if (!placement) {
        return false;
    }
    if (!m_suggestions) {
        clearCard();
        m_suggestions =
            new TagSuggestionsView([this](const QString& name) { m_commands.tags().acceptSuggestion(name); });
        surface(m_suggestions);
        enter(*m_holder, false);
    } else if (names != m_shownNames || creation != m_showsCreation) {
        if (!reduceMotion::isOn()) {
            // Only the card and its shadow: what lies around it shows through.
            QPixmap before(m_holder->size() * devicePixelRatio());
            before.setDevicePixelRatio(devicePixelRatio());
            before.fill(Qt::transparent);
            m_holder->render(&before, {}, {}, QWidget::DrawChildren);
            new FadingPicture(before, *m_holder);
        }
    }
    m_shownNames = names;
    m_showsCreation = creation;
    const std::optional<TagCycle>& cycle = m_tagEditor.runningCycle();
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
    QWidget* leaving = std::exchange(m_holder, nullptr);
    const bool picker = m_picker != nullptr;
    m_picker = nullptr;
    m_suggestions = nullptr;
    m_shownNames.clear();
    m_showsCreation = false;
    if (leaving == nullptr) {
        return;
    }
    leaving->removeEventFilter(this);
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_leaving = leaving;
    fade(*leaving, picker, 0, [this, leaving] {
        // A key or a click of the card may still be on its way through it.
        leaving->hide();
        leaving->deleteLater();
        if (m_leaving == leaving) {
            m_leaving = nullptr;
        }
        if (!m_holder && !m_leaving) {
            hide();
        }
    });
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
        m_commands.dismissTool();
        return;
    }
    if (!passBelow(event)) {
        QWidget::mousePressEvent(event);
    }
}

void TagSuggestionLayer::mouseMoveEvent(QMouseEvent* event) {
    if (!passBelow(event)) {
        QWidget::mouseMoveEvent(event);
    }
}

void TagSuggestionLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (!passBelow(event)) {
        QWidget::mouseReleaseEvent(event);
    }
}

void TagSuggestionLayer::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!passBelow(event)) {
        QWidget::mouseDoubleClickEvent(event);
    }
}

bool TagSuggestionLayer::passBelow(QMouseEvent* event) {
    const bool starts =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (starts) {
        const QRect card = m_holder ? m_holder->geometry().marginsRemoved(
                                          QMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom))
                                    : QRect();
        const bool beside =
            m_suggestions && !RoundedShape::path(card, CornerRadius::row).contains(event->position());
        if (!beside) {
            return false;
        }
        // Qt finds the widget at a point from the top down: the layer steps aside while it looks.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_below = parentWidget()->childAt(mapToParent(event->position().toPoint()));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (!m_below) {
        return false;
    }
    QMouseEvent passed(event->type(), m_below->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    QApplication::sendEvent(m_below, &passed);
    if (event->type() == QEvent::MouseButtonRelease) {
        m_below = nullptr;
    }
    return true;
}

} // namespace vorla
