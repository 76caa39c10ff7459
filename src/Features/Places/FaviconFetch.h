#pragma once

#include "Foundation/Cancellable.h"

#include <QUrl>
#include <QVariant>
#include <functional>

namespace vorla {

// The favicon of an address, decoded away from the GUI thread at the size Place icons draw it. The core
// cannot name an image, so it travels as item models hand their decorations on: a QImage in a QVariant.
// The variant is null when the address gave no favicon: loading failed, the answer was no success, or it
// held no image that could be drawn within the decoder's budgets.
using FaviconHandler = std::function<void(const QVariant& image)>;

// Loads one favicon. The handler is called exactly once, always after the call has returned, unless the
// load is cancelled first.
using LoadFavicon = std::function<Cancellable(const QUrl& address, FaviconHandler handler)>;

} // namespace vorla
