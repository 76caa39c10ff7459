#include "Foundation/KeyGlyphs.h"

namespace vorla::keyGlyphs {

QString linuxText(QStringView text) {
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'⌘':
            result += u"Ctrl+";
            break;
        case u'⌥':
            result += u"Alt+";
            break;
        case u'⌃':
            result += u"Super+";
            break;
        case u'⇧':
            result += u"Shift+";
            break;
        default:
            result += character;
        }
    }
    return result;
}

} // namespace vorla::keyGlyphs
