/*
 * Measures and paints the rows of ThreadListModel: section headers, threads and the empty state.
 * Sizes come from sizeHint and drawing from paint, and the two must agree on every gap and inset,
 * since the view gives each row just the height it was told. Headers and titled threads have
 * heights fixed at construction; only untitled threads are measured one by one, and those results
 * are cached. The selection, search state and moment are read from the model on each call.
 */
#include "Features/Overlay/Views/List/ThreadRowDelegate.h"

#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ItemRowWidth.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"
#include "Features/Overlay/Views/List/ThreadListModel.h"
#include "Features/Overlay/Views/List/ThreadRowPainter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorla {
namespace {

// The inset at each side of a thread row, doubled for headers. measureUntitledRow takes it off
// both sides just as paintRow does, so a row is measured with the inset it is painted with.
constexpr int stackPadding = spacing::points(Spacing::small);
// Search results stand apart; rows of one section touch.
constexpr int searchRowGap = spacing::points(Spacing::small);
// Room under the last line, so it never sits on the panel's edge.
constexpr int listBottomPadding = spacing::points(Spacing::large);

QFont sectionHeaderFont() {
    return VorlaFont::system(16, QFont::DemiBold);
}

// Adds up the same space above and below the title that paintHeader takes off its rect. Change one
// and the other must follow, or the title is squeezed or sits off its place.
int sectionHeaderHeight() {
    return spacing::points(Spacing::xLarge) +
           static_cast<int>(std::ceil(QFontMetricsF(sectionHeaderFont()).height())) +
           spacing::points(Spacing::small);
}

// Leaving out a default lets a compiler warn when a new section has no image; the return after the
// switch covers values outside the enumeration.
const ImageResource& sectionImage(ThreadSection section) {
    switch (section) {
    case ThreadSection::yourTurn:
        return ImageResource::vorlaYourTurn();
    case ThreadSection::waiting:
        return ImageResource::vorlaWaiting();
    case ThreadSection::resolved:
        return ImageResource::vorlaResolved();
    }
    return ImageResource::vorlaYourTurn();
}

qreal textHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

ThreadRowDelegate::ThreadRowDelegate(const ThreadListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_headerHeight(sectionHeaderHeight())
    , m_titledHeight(ThreadRowPainter::plainHeight())
    , m_searchHitHeight(ThreadRowPainter::searchHitHeight() + searchRowGap) {
    // Cached heights are keyed by thread and width only, so a changed thread would still find its
    // old height. They are dropped before the rebuild, and the rows built next are measured
    // afresh.
    connect(&model, &ThreadListModel::rowContentsChanged, this, [this] {
        m_untitledHeights.clear();
        m_untitledHitHeights.clear();
    });
}

// The last row is made taller by the bottom padding, and paint cuts the same amount from its rect,
// so its content is laid out as in any other row.
QSize ThreadRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize size = lineSize(option, index);
    return index.row() == m_model.rowCount() - 1 ? size + QSize(0, listBottomPadding) : size;
}

QSize ThreadRowDelegate::lineSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ThreadListModel::Item& item = m_model.item(index.row());
    const int width = itemRowWidth(option);
    switch (item.kind) {
    case ThreadListModel::Item::Kind::header:
        return {width, m_headerHeight};
    case ThreadListModel::Item::Kind::empty: {
        const ThreadListText::EmptyState state = ThreadListText::emptyState(m_model.listState());
        // An empty icon means a single line of text, with the largest spacing used here above and
        // below it.
        if (state.icon.isEmpty()) {
            return {width, static_cast<int>(spacing::points(Spacing::xxLarge) * 2 +
                                            textHeight(VorlaFont::system(13)))};
        }
        // Mirrors the steps of paintEmpty: three lines with two gaps between them, and 96 above
        // and below. If lines and gaps came to 88, the row would be 96 * 2 + 88 = 280 high.
        const qreal stack = textHeight(VorlaFont::system(28)) +
                            textHeight(VorlaFont::system(18, QFont::Medium)) +
                            textHeight(VorlaFont::system(13)) + 2 * spacing::points(Spacing::small);
        return {width, static_cast<int>(96 * 2 + stack)};
    }
    case ThreadListModel::Item::Kind::row:
        break;
    }
    // Relies on each item of kind row holding a listed thread, as the optional is read without a
    // check. The fixed height for search hits already includes searchRowGap; untitled rows have it
    // added here, outside the cache.
    if (!item.listed->thread().title.isEmpty()) {
        return {width, m_model.isSearching() ? m_searchHitHeight : m_titledHeight};
    }
    return {width, untitledRowHeight(option, index.row()) + (m_model.isSearching() ? searchRowGap : 0)};
}

// Measures a thread once for each width and mode. The same thread at widths 400 and 420 makes two
// entries, so resizing needs no clearing, and the separate hash for searching keeps a hit's height
// from being taken for a plain row's.
int ThreadRowDelegate::untitledRowHeight(const QStyleOptionViewItem& option, int row) const {
    const int width = itemRowWidth(option);
    QHash<MeasuredRow, int>& heights = m_model.isSearching() ? m_untitledHitHeights : m_untitledHeights;
    const MeasuredRow key{m_model.item(row).listed->id(), width};
    auto found = heights.constFind(key);
    if (found == heights.constEnd()) {
        found = heights.insert(key, measureUntitledRow(width, option.palette, row));
    }
    return *found;
}

int ThreadRowDelegate::measureUntitledRow(int width, const QPalette& palette, int row) const {
    const WorkThread& thread = m_model.item(row).listed->thread();
    // A search hit is measured without its search details: with all of its stand-in title emphasised, as
    // wide as any of its highlights can make it.
    ThreadMatch measured;
    if (m_model.isSearching()) {
        measured.thread = thread;
        measured.score = 1;
        measured.titleHighlights = {TextRange{0, thread.displayTitle().size()}};
    } else {
        measured = m_model.details(row);
    }
    const ThreadRowText text(measured, m_model.tagNames(thread), m_model.now(), m_model.calendar(),
                             m_model.aging());
    // Measured as unselected, so the cached height does not depend on which row was selected at
    // the time.
    return ThreadRowPainter::height({measured, text, false, m_model.now()}, width - 2 * stackPadding,
                                    palette);
}

void ThreadRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& lineOption,
                              const QModelIndex& index) const {
    QStyleOptionViewItem option = lineOption;
    if (index.row() == m_model.rowCount() - 1) {
        option.rect.setBottom(option.rect.bottom() - listBottomPadding);
    }
    // The opacity, render hint, font and pen set below would otherwise carry over to whatever the
    // view paints next with this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(index.data(ThreadListModel::OpacityRole).toReal());
    switch (m_model.item(index.row()).kind) {
    case ThreadListModel::Item::Kind::header:
        paintHeader(*painter, option, index.row());
        break;
    case ThreadListModel::Item::Kind::row:
        paintRow(*painter, option, index.row());
        break;
    case ThreadListModel::Item::Kind::empty:
        paintEmpty(*painter, option);
        break;
    }
    painter->restore();
}

void ThreadRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option, int row) const {
    const QPalette& palette = option.palette;
    const QRectF rect = QRectF(option.rect)
                            .adjusted(stackPadding * 2, spacing::points(Spacing::xLarge), -stackPadding * 2,
                                      -spacing::points(Spacing::small));
    const QFontMetricsF metrics(sectionHeaderFont());
    // As tall as the header's 17-point symbol font.
    const qreal icon = 17;
    // Centres the icon on the title's line: with the middle at 40, it runs from 31.5 to 48.5.
    sectionImage(m_model.item(row).section)
        .paint(painter, QRectF(rect.left(), rect.center().y() - icon / 2, icon, icon),
               VorlaColor::label(palette));
    const QString title = ThreadListModel::sectionTitle(m_model.item(row).section);
    const qreal textLeft = rect.left() + icon + spacing::points(Spacing::xSmall);
    painter.setFont(sectionHeaderFont());
    painter.setPen(VorlaColor::label(palette));
    painter.drawText(QRectF(textLeft, rect.top(), metrics.horizontalAdvance(title) + 1, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    const qreal ruleLeft = textLeft + metrics.horizontalAdvance(title) + spacing::points(Spacing::xSmall) +
                           spacing::points(Spacing::xxSmall);
    // The rule fills what is left of the line after the title. Its top is rounded to a whole
    // coordinate, 40.5 becoming 41, because antialiasing would smear a line one unit thick over
    // two rows of pixels.
    painter.fillRect(QRectF(ruleLeft, std::round(rect.center().y()), rect.right() - ruleLeft, 1),
                     VorlaColor::border(palette));
}

void ThreadRowDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const {
    const ThreadMatch& match = m_model.details(row);
    const ThreadRowText text(match, m_model.tagNames(match.thread), m_model.now(), m_model.calendar(),
                             m_model.aging());
    QRectF rect = QRectF(option.rect).adjusted(stackPadding, 0, -stackPadding, 0);
    // The gap lies at the top of the row, inside the height sizeHint gave, which leaves the
    // painter the height of the hit alone.
    if (m_model.isSearching()) {
        rect.setTop(rect.top() + searchRowGap);
    }
    ThreadRowPainter::paint(painter, rect, {match, text, m_model.item(row).selected, m_model.now()},
                            option.palette);
}

void ThreadRowDelegate::paintEmpty(QPainter& painter, const QStyleOptionViewItem& option) const {
    const QPalette& palette = option.palette;
    const ThreadListText::EmptyState state = ThreadListText::emptyState(m_model.listState());
    const QFont messageFont = VorlaFont::system(13);
    if (state.icon.isEmpty()) {
        painter.setFont(messageFont);
        painter.setPen(VorlaColor::secondaryLabel(palette));
        painter.drawText(option.rect, Qt::AlignCenter, state.title);
        return;
    }
    const QFont titleFont = VorlaFont::system(18, QFont::Medium);
    // From here y moves down by the same line heights and gaps that lineSize added up, starting
    // below the upper 96.
    qreal y = option.rect.top() + 96;
    const qreal iconSide = 28;
    const qreal iconLine = textHeight(VorlaFont::system(28));
    if (const std::optional<ListGlyph::Icon> glyph = ListGlyph::named(state.icon)) {
        ListGlyph::paint(painter,
                         QRectF(option.rect.center().x() - iconSide / 2, y + (iconLine - iconSide) / 2,
                                iconSide, iconSide),
                         *glyph, VorlaColor::placeholder(palette));
    }
    y += iconLine + spacing::points(Spacing::small);
    painter.setFont(titleFont);
    painter.setPen(VorlaColor::label(palette));
    painter.drawText(QRectF(option.rect.left(), y, option.rect.width(), textHeight(titleFont)),
                     Qt::AlignCenter, state.title);
    y += textHeight(titleFont) + spacing::points(Spacing::small);
    painter.setFont(messageFont);
    painter.setPen(VorlaColor::secondaryLabel(palette));
    painter.drawText(QRectF(option.rect.left(), y, option.rect.width(), textHeight(messageFont)),
                     Qt::AlignCenter, state.message);
}

} // namespace vorla
