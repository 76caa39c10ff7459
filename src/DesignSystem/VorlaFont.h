#pragma once

#include <QFont>

namespace vorla {

// The system font at a size in points of the design. Those points are the layout's logical pixels, so a
// 13-point label is as tall as it is drawn beside a 20-point key cap, whatever the screen's font DPI.
class VorlaFont {
public:
    static QFont system(int points, QFont::Weight weight = QFont::Normal);
    static QFont monospaced(int points);

    // The text styles of forms and pages (the Settings window), in the sizes of the design.
    static QFont body() { return system(13); }
    static QFont callout() { return system(12); }
    static QFont headline() { return system(13, QFont::DemiBold); }
    static QFont title3() { return system(15, QFont::DemiBold); }
};

} // namespace vorla
