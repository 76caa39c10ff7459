/*
 * Rebuilds the whole list of history rows from the session whenever the screen, the history, the
 * stored threads, the time or the palette changes. Each pass empties the layout, looks up the open
 * thread, has ThreadTimelineRows turn it into rows, and builds widgets for them in that order. No
 * row widget is kept for later updates, so anything that affects a row's look or text has to lead
 * to another refresh.
 */
#include "Features/Overlay/Views/ThreadTimelineView.h"

#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/MarkdownText.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/ThreadTimelineDayHeading.h"
#include "Features/Overlay/Views/ThreadTimelineRows.h"
#include "Features/Threads/ThreadStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

namespace {

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    // QLabel guesses the format by default, so text that looks like HTML would be rendered as rich
    // text; plain text shows it literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ThreadDetailControlsStyle::setTextColor(*label, color);
    return label;
}

} // namespace

ThreadTimelineView::ThreadTimelineView(OverlaySession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    connect(&session, &OverlaySession::screenChanged, this, &ThreadTimelineView::refresh);
    connect(&session, &OverlaySession::historyChanged, this, &ThreadTimelineView::refresh);
    connect(&session.store(), &ThreadStore::threadsChanged, this, &ThreadTimelineView::refresh);
    // The signals report later changes only, so the first rows have to be built here.
    refresh();
}

void ThreadTimelineView::setNow(Date now) {
    m_now = now;
    refresh();
}

void ThreadTimelineView::refresh() {
    // Clearing comes before the thread check, so that closing the thread leaves the view empty
    // instead of showing its old rows.
    deferredRemoval::clear(*m_layout);
    const std::optional<WorkThread> thread = m_session.screen().detailID() ? m_session.thread() : std::nullopt;
    if (!thread) {
        return;
    }
    const Calendar calendar = m_session.services().clock.calendar();
    for (const ThreadTimelineRow& row :
         ThreadTimelineRows::of(*thread, m_session.historyUpdatesExpanded(), m_now, calendar)) {
        // Only a row that carries a heading gets one, placed above it with 16 pixels before and 8
        // after.
        if (row.dayHeading) {
            m_layout->addSpacing(16);
            m_layout->addWidget(new ThreadTimelineDayHeading(*row.dayHeading));
            m_layout->addSpacing(8);
        }
        m_layout->addWidget(makeRow(row));
    }
}

void ThreadTimelineView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Rows take their colors from the palette when they are built, so a theme change needs new
    // rows.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

QWidget* ThreadTimelineView::makeRow(const ThreadTimelineRow& row) {
    const QPalette& colors = palette();
    const QColor secondary = VorlaColor::secondaryLabel(colors);
    const Calendar calendar = m_session.services().clock.calendar();
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(8);

    QColor markerColor = secondary;
    // Scales the color's own alpha instead of replacing it: an alpha of 0.5 becomes 0.4 for a row
    // that starts a turn and 0.225 for others.
    markerColor.setAlphaF(markerColor.alphaF() * (row.startsTurn ? 0.8 : 0.45));
    auto* marker = makeLabel(row.startsTurn ? QStringLiteral("●") : QStringLiteral("○"),
                             VorlaFont::system(7, QFont::DemiBold), markerColor);
    // The marker and the time use smaller fonts than the text, so both get the height of one
    // 14-point line; aligned to the top, they stay level with the first line when the text wraps.
    marker->setFixedHeight(QFontMetrics(VorlaFont::system(14)).height());
    layout->addWidget(marker, 0, Qt::AlignTop);

    auto* time = makeLabel(calendar.shortTime(row.event.timestamp()), VorlaFont::monospaced(12), secondary);
    time->setToolTip(ThreadDetailControlsStyle::fullDateTime(row.event.timestamp(), calendar));
    time->setFixedHeight(QFontMetrics(VorlaFont::system(14)).height());
    time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(time, 0, Qt::AlignTop);

    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* text = new MarkdownText(row.text);
    text->setFont(VorlaFont::system(14));
    text->openLink = [this](const QUrl& url) { m_session.openStatusLink(url); };
    ThreadDetailControlsStyle::setTextColor(*text, row.startsTurn ? VorlaColor::label(colors) : secondary);
    line->addWidget(text, 1);
    if (row.foldedCount) {
        line->addWidget(makeLabel(*row.foldedCount, VorlaFont::system(11), secondary), 0, Qt::AlignTop);
    }
    body->addLayout(line);
    if (row.changedPlaces) {
        body->addWidget(makeLabel(QStringLiteral("Places updated"), VorlaFont::system(11, QFont::Medium), secondary),
                        0, Qt::AlignLeft);
    }
    layout->addLayout(body, 1);
    if (row.turnLabel) {
        layout->addWidget(makeLabel(*row.turnLabel, VorlaFont::system(12), secondary), 0, Qt::AlignTop);
    }
    widget->setAccessibleName(ThreadDetailControlsStyle::fullDateTime(row.event.timestamp(), calendar) +
                              QStringLiteral(", ") + row.text);
    // A resolution is handled first, and the update is dereferenced only for other events.
    widget->setAccessibleDescription(row.event.isResolution() ? QStringLiteral("Resolved")
                                                              : ThreadTimelineRows::turnLabel(row.event.update()->turn));
    return widget;
}

} // namespace vorla
