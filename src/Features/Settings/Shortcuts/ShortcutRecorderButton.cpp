#include "Features/Settings/Shortcuts/ShortcutRecorderButton.h"

#include "DesignSystem/Motion.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Foundation/KeyCodes.h"
#include "Foundation/KeyGlyphs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorla {
namespace {

constexpr int minimumContentWidth = 80;
constexpr int verticalPadding = 6;
constexpr int horizontalPadding = 8;
// The Linux key names end in "+" ("Alt+"), which already joins them to the key; a wide gap would split them.
constexpr int modifierSpacing = 2;
constexpr qreal cornerRadius = 8;
constexpr std::chrono::milliseconds springResponse{500};

const QString pressShortcut = QStringLiteral("Press shortcut");
const QString unsupportedShortcut = QStringLiteral("Unsupported shortcut");
const QString restHint = QStringLiteral("Press to record a replacement shortcut.");
const QString failureHint =
    QStringLiteral("This shortcut is unavailable to Vorla. Press to record a replacement.");
const QString recordingHint =
    QStringLiteral("Press a shortcut including Ctrl, Super, or Alt. Press Escape to cancel.");
const QString recordingBegan =
    QStringLiteral("Recording overlay shortcut. Press a shortcut including Ctrl, Super, or Alt.");
const QString keyRefused =
    QStringLiteral("Unsupported shortcut. Include Ctrl, Super, or Alt. Press Escape to cancel.");

// Keys that only modify others: pressing one alone is no attempt at a shortcut.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// The shortcut of a key press, or none when the press cannot be one. The key's label is what it types
// without modifiers, so Alt+K is labelled K whatever Alt+K types on the user's layout.
std::optional<OverlayShortcut> shortcutOf(const QKeyEvent& event) {
    const std::optional<KeyPress> key = KeyPress::fromQt(event.key(), event.modifiers(), event.text());
    if (!key || key->keyCode < 0) {
        return std::nullopt;
    }
    return OverlayShortcut::fromKeyPress(quint32(key->keyCode), key->modifiers, key->keyText);
}

QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(alpha);
    return color;
}

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

ShortcutRecorderButton::ShortcutRecorderButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_motion(new Motion(
          MotionCurve::spring(springResponse),
          [this](qreal progress) {
              m_progress = progress;
              update();
          },
          this)) {
    // A click does not move the keyboard here: recording takes it, and gives it back when it ends.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setAccessibleName(QStringLiteral("Overlay shortcut"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_isRecording) {
            beginRecording();
        }
    });
    describe();
}

ShortcutRecorderButton::~ShortcutRecorderButton() {
    // A page replaced while recording still tells its listener that recording is over.
    if (m_isRecording) {
        m_isRecording = false;
        Q_EMIT recordingChanged(false);
    }
}

void ShortcutRecorderButton::setShortcut(const OverlayShortcut& shortcut) {
    if (m_shortcut != shortcut) {
        animate([&] { m_shortcut = shortcut; });
    }
}

void ShortcutRecorderButton::setHasRegistrationFailure(bool failure) {
    if (m_hasRegistrationFailure != failure) {
        animate([&] { m_hasRegistrationFailure = failure; });
    }
}

void ShortcutRecorderButton::animate(const std::function<void()>& change) {
    const Look before = look();
    change();
    updateGeometry();
    describe();
    m_leaving = before;
    m_progress = 0;
    m_motion->run([this] { m_leaving.reset(); });
}

QSize ShortcutRecorderButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int contentWidth = 0;
    if (m_isRecording) {
        contentWidth = metrics.horizontalAdvance(m_showsInvalidKey ? unsupportedShortcut : pressShortcut);
    } else {
        const QString modifiers = keyGlyphs::linuxText(m_shortcut.modifierDisplayText());
        contentWidth =
            QFontMetrics(boldFont(font())).horizontalAdvance(keyGlyphs::linuxText(m_shortcut.keyLabel));
        if (!modifiers.isEmpty()) {
            contentWidth += metrics.horizontalAdvance(modifiers) + modifierSpacing;
        }
    }
    return {std::max(contentWidth, minimumContentWidth) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

bool ShortcutRecorderButton::event(QEvent* event) {
    if (m_isRecording) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that combinations the application uses (Ctrl+Q) arrive here as key presses.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // Tab included, which would otherwise move the keyboard on before the press is seen.
            keyPressedWhileRecording(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QAbstractButton::event(event);
}

void ShortcutRecorderButton::keyPressedWhileRecording(const QKeyEvent& key) {
    if (isModifierKey(key.key())) {
        return;
    }
    if (key.key() == Qt::Key_Escape) {
        finishRecording(Focus::restore);
        return;
    }
    if (const std::optional<OverlayShortcut> shortcut = shortcutOf(key)) {
        // The end of recording is told before the new shortcut, so the listener registers the saved one
        // again before the new one replaces it.
        finishRecording(Focus::restore);
        announce(QStringLiteral("Recorded shortcut %1.").arg(keyGlyphs::linuxText(shortcut->displayText())));
        Q_EMIT shortcutRecorded(*shortcut);
        return;
    }
    QApplication::beep();
    setShowsInvalidKey(true);
    announce(keyRefused);
}

void ShortcutRecorderButton::beginRecording() {
    animate([this] {
        m_isRecording = true;
        m_showsInvalidKey = false;
    });
    Q_EMIT recordingChanged(true);
    m_previousFocus = QApplication::focusWidget();
    setFocus(Qt::OtherFocusReason);
    // Another program's grab of a combination (a launcher's) would take its presses before this window
    // sees them: holding the whole keyboard while recording lets every combination reach the recorder.
    grabKeyboard();
    announce(recordingBegan);
}

void ShortcutRecorderButton::finishRecording(Focus focus) {
    if (!m_isRecording) {
        return;
    }
    animate([this] {
        m_isRecording = false;
        m_showsInvalidKey = false;
    });
    // Let go before the hot key is registered again, so that its next press reaches the desktop's grab.
    releaseKeyboard();
    Q_EMIT recordingChanged(false);
    const QPointer<QWidget> previous = std::exchange(m_previousFocus, nullptr);
    // Back to the control that had the keyboard (a keyboard user's is this one); without one in this
    // window, the window keeps it.
    if (focus == Focus::restore && hasFocus() && previous != this) {
        if (previous && previous->window() == window()) {
            previous->setFocus(Qt::OtherFocusReason);
        } else {
            clearFocus();
        }
    }
}

void ShortcutRecorderButton::setShowsInvalidKey(bool shows) {
    if (m_showsInvalidKey != shows) {
        animate([&] { m_showsInvalidKey = shows; });
    }
}

void ShortcutRecorderButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // Another window or application took the keyboard, or a click elsewhere in this window did.
    finishRecording(event->reason() == Qt::ActiveWindowFocusReason ? Focus::restore : Focus::leave);
}

void ShortcutRecorderButton::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    finishRecording(Focus::restore);
}

void ShortcutRecorderButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        finishRecording(Focus::restore);
    }
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

void ShortcutRecorderButton::describe() {
    QString value;
    QString hint;
    if (m_isRecording) {
        value = m_showsInvalidKey ? unsupportedShortcut : QStringLiteral("Recording");
        hint = recordingHint;
    } else {
        value = keyGlyphs::linuxText(m_shortcut.displayText());
        hint = m_hasRegistrationFailure ? failureHint : restHint;
    }
    setAccessibleDescription(value + QStringLiteral(". ") + hint);
}

void ShortcutRecorderButton::announce(const QString& text) {
    // Qt has no announcement of its own: a screen reader speaks the change of the focused control's
    // description, which the next change of state replaces.
    setAccessibleDescription(text);
}

ShortcutRecorderButton::Look ShortcutRecorderButton::look() const {
    const QPalette& colours = palette();
    const QColor accent = VorlaColor::accent(colours);
    const QColor primary = VorlaColor::label(colours);
    Look look{.recording = m_isRecording,
              .prompt = {},
              .modifiers = {},
              .key = {},
              .fill = colours.color(QPalette::Window),
              .border = isEnabled() ? primary : VorlaColor::secondaryLabel(colours),
              .borderWidth = 2,
              .text = isEnabled() ? primary : VorlaColor::secondaryLabel(colours),
              .modifiersText =
                  isEnabled() ? VorlaColor::secondaryLabel(colours) : VorlaColor::placeholder(colours)};
    if (m_isRecording) {
        look.prompt = m_showsInvalidKey ? unsupportedShortcut : pressShortcut;
        look.fill = withAlpha(accent, 0.2F);
        look.border = m_showsInvalidKey ? VorlaColor::red(colours) : accent;
        look.borderWidth = 3;
        look.text = m_showsInvalidKey ? VorlaColor::red(colours) : primary;
    } else {
        look.modifiers = keyGlyphs::linuxText(m_shortcut.modifierDisplayText());
        look.key = keyGlyphs::linuxText(m_shortcut.keyLabel);
        if (m_hasRegistrationFailure) {
            look.fill = withAlpha(VorlaColor::orange(colours), 0.12F);
            look.border = VorlaColor::orange(colours);
        }
    }
    return look;
}

void ShortcutRecorderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look now = look();
    const Look& before = m_leaving.value_or(now);
    const qreal progress = m_leaving ? m_progress : 1;

    // The border is a stroke along the outline whose outer half is clipped away: only its inner half shows.
    const qreal borderWidth = motion::between(before.borderWidth, now.borderWidth, progress) / 2;
    const qreal inset = borderWidth / 2;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(VorlaColor::between(before.border, now.border, progress), borderWidth));
    painter.setBrush(VorlaColor::between(before.fill, now.fill, progress));
    painter.drawRoundedRect(shape, cornerRadius - inset, cornerRadius - inset);
    QPainterPath clip;
    clip.addRoundedRect(shape, cornerRadius - inset, cornerRadius - inset);
    painter.setClipPath(clip);

    const QRect content =
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (progress >= 1) {
        paintContent(painter, now, content, 1);
        return;
    }
    // The prompt comes from and goes to the leading edge, the shortcut the trailing one; a change within
    // either only blends.
    const auto edge = [](const Look& look) { return look.recording ? -1 : 1; };
    const bool switching = before.recording != now.recording;
    const int travel = width();
    paintContent(painter, before,
                 content.translated(switching ? qRound(edge(before) * travel * progress) : 0, 0),
                 1 - progress);
    paintContent(painter, now,
                 content.translated(switching ? qRound(edge(now) * travel * (1 - progress)) : 0, 0),
                 progress);
}

void ShortcutRecorderButton::paintContent(QPainter& painter, const Look& look, const QRect& area,
                                          qreal opacity) const {
    painter.setOpacity(opacity);
    if (look.recording) {
        painter.setFont(font());
        painter.setPen(look.text);
        painter.drawText(area, Qt::AlignCenter, look.prompt);
        return;
    }
    const QFont bold = boldFont(font());
    const int modifiersWidth =
        look.modifiers.isEmpty() ? 0 : fontMetrics().horizontalAdvance(look.modifiers) + modifierSpacing;
    const int width = modifiersWidth + QFontMetrics(bold).horizontalAdvance(look.key);
    int x = area.left() + (area.width() - width) / 2;
    if (!look.modifiers.isEmpty()) {
        painter.setFont(font());
        painter.setPen(look.modifiersText);
        painter.drawText(QRect(x, area.top(), modifiersWidth, area.height()), Qt::AlignVCenter,
                         look.modifiers);
        x += modifiersWidth;
    }
    painter.setPen(look.text);
    painter.setFont(bold);
    painter.drawText(QRect(x, area.top(), area.right() - x + 1, area.height()), Qt::AlignVCenter, look.key);
}

} // namespace vorla
