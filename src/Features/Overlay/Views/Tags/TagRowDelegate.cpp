/*
 * Draws tag rows from the roles of TagRowModel and fixes their height. The view asks sizeHint()
 * for the pitch, which includes the gap below a row; paint() takes that gap off again before it
 * draws the fill, the symbol, the optional check mark and the text. Both measure the same font, so
 * height and content stay in step.
 */
#include "Features/Overlay/Views/Tags/TagRowDelegate.h"

#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"
#include "Features/Overlay/Views/Tags/TagRowModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace vorla {

namespace {
const int rowGap = spacing::points(Spacing::xxxSmall);
const int horizontalPadding = spacing::points(Spacing::small);
const int itemSpacing = spacing::points(Spacing::small);

QFont tagRowFont() {
    return VorlaFont::system(13);
}
} // namespace

TagRowDelegate::TagRowDelegate(int verticalPadding, int minimumPitch, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_verticalPadding(verticalPadding)
    , m_minimumPitch(minimumPitch) {}

int TagRowDelegate::rowPitch() const {
    // With a font height of 16, a padding of 8 and a gap of 2 the pitch is 34; a minimum of 40
    // would win and leave 38 for the row itself.
    return std::max(QFontMetrics(tagRowFont()).height() + 2 * m_verticalPadding + rowGap, m_minimumPitch);
}

QSize TagRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The height ignores the index, as the list's uniform item sizes require.
    return {0, rowPitch()};
}

void TagRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const QRect row = option.rect.adjusted(0, 0, 0, -rowGap);
    painter->save();
    // Selection comes from the model's role, not from option.state, so a click alone does not move
    // the fill.
    SelectionBackground::paint(*painter, row,
                               {.selected = index.data(TagRowModel::SelectedRole).toBool(),
                                .prominent = false,
                                .cornerRadius = CornerRadius::control},
                               palette);
    const QFont font = tagRowFont();
    const QFontMetrics metrics(font);
    const int glyph = metrics.ascent();
    const QRect content = row.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const QRect symbol(content.left(), content.center().y() - glyph / 2, glyph, glyph);
    const auto shown = static_cast<ListGlyph::Symbol>(index.data(TagRowModel::SymbolRole).toInt());
    ListGlyph::paint(*painter, symbol, shown, VorlaColor::label(palette));
    int textRight = content.right();
    if (index.data(TagRowModel::CheckedRole).toBool()) {
        // QRect::right() is the last pixel inside, hence the + 1. In a row 200 wide with a glyph
        // of 12, the content spans 8 to 191, the check mark 180 to 191 and the text 28 to 172;
        // without the mark the text runs on to 191.
        const QRect check(content.right() - glyph + 1, symbol.top(), glyph, glyph);
        ListGlyph::paint(*painter, check, ListGlyph::Symbol::checkmark, VorlaColor::secondaryLabel(palette));
        textRight = check.left() - itemSpacing;
    }
    const QRect text(QPoint(symbol.right() + 1 + itemSpacing, content.top()),
                     QPoint(textRight, content.bottom()));
    painter->setFont(font);
    painter->setPen(VorlaColor::label(palette));
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    // The view goes on using this painter, so the font and pen must not carry over.
    painter->restore();
}

} // namespace vorla
