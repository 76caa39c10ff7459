#pragma once

#include "Foundation/Cancellable.h"

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>

namespace vorla {

// The image file a favicon address answered with, for the Place icons to decode; none when loading failed,
// the answer was no success or the body is no image.
using FaviconHandler = std::function<void(const std::optional<QByteArray>&)>;

// Loads one favicon. The handler is called exactly once, always after the call has returned, unless the
// load is cancelled first.
using LoadFavicon = std::function<Cancellable(const QUrl& address, FaviconHandler handler)>;

} // namespace vorla
