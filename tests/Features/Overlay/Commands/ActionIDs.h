#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QStringList>

namespace vorla::testing {

// The palette's rows by id, in the order shown.
inline QStringList ids(const QList<OverlayAction>& actions) {
    QStringList result;
    for (const OverlayAction& action : actions) {
        result.append(action.id);
    }
    return result;
}

} // namespace vorla::testing
