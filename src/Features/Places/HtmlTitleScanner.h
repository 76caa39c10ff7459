#pragma once

#include <QStringView>
#include <optional>

namespace vorla::html {

// The text of the element a browser takes as the title of a page, as written (character references not
// resolved yet): the first title element of HTML, read the way an HTML parser reads the page. A title
// inside a comment, inside the text of a script, style or other raw-text element, inside a template's
// content, or one of an SVG or MathML drawing is not the page's, whereas HTML that a drawing holds (in an
// SVG foreignObject, say) is read as HTML. None when the page holds no complete title element. One pass
// over the page.
std::optional<QStringView> titleText(QStringView page);

} // namespace vorla::html
