#pragma once

#include <QUuid>

namespace vorla {

// A focusable field of the overlay. Only `reference` (one Place row of the Places tool) names a Place.
struct OverlayField {
    enum Kind { reference, search, title, status, historyStatus, turn, tags, referenceLabel, referenceValue };

    Kind kind = search;
    QUuid placeID;

    OverlayField(Kind kind)
        : kind(kind) {}
    static OverlayField referenceRow(const QUuid& placeID) {
        OverlayField field(reference);
        field.placeID = placeID;
        return field;
    }

    friend bool operator==(const OverlayField&, const OverlayField&) = default;
};

} // namespace vorla
