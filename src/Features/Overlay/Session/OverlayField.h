#pragma once

#include <QUuid>

namespace vorla {

// A focusable field of the overlay. Only `place` (one Place row of the Places tool) names a Place.
struct OverlayField {
    enum Kind { place, search, title, status, historyStatus, turn, tags, placeLabel, placeValue };

    Kind kind = search;
    QUuid placeID;

    OverlayField(Kind kind)
        : kind(kind) {}
    static OverlayField placeRow(const QUuid& placeID) {
        OverlayField field(place);
        field.placeID = placeID;
        return field;
    }

    friend bool operator==(const OverlayField&, const OverlayField&) = default;
};

} // namespace vorla
