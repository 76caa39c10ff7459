#include "Foundation/KeyGlyphs.h"

#include <array>
#include <utility>

namespace vorla::keyGlyphs {

namespace {

// In the order Qt and KDE name them: Ctrl, Alt, Shift, Super, then the key.
constexpr std::array<std::pair<char16_t, QStringView>, 4> modifierNames{{
    {u'⌘', u"Ctrl+"},
    {u'⌥', u"Alt+"},
    {u'⇧', u"Shift+"},
    {u'⌃', u"Super+"},
}};

bool isModifierGlyph(QChar character) {
    for (const auto& [glyph, name] : modifierNames) {
        if (character == glyph) {
            return true;
        }
    }
    return false;
}

} // namespace

QString linuxText(QStringView text) {
    QString result;
    result.reserve(text.size() + 8);
    qsizetype index = 0;
    while (index < text.size()) {
        if (!isModifierGlyph(text[index])) {
            result += text[index++];
            continue;
        }
        // A run of modifier glyphs is one combination, named in the Linux order whatever the Mac order.
        qsizetype end = index;
        while (end < text.size() && isModifierGlyph(text[end])) {
            ++end;
        }
        const QStringView run = text.sliced(index, end - index);
        for (const auto& [glyph, name] : modifierNames) {
            if (run.contains(QChar(glyph))) {
                result += name;
            }
        }
        index = end;
    }
    return result;
}

} // namespace vorla::keyGlyphs
