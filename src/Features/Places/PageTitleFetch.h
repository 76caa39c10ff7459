#pragma once

#include "Foundation/Cancellable.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>

namespace vorla {

// Why a page title could not be obtained or kept; the message is for the log, never shown as it stands.
struct PageTitleError {
    QString message;

    friend bool operator==(const PageTitleError&, const PageTitleError&) = default;
};

// A page's title, none when the page has no usable one, or the failure.
using PageTitleResult = std::expected<std::optional<QString>, PageTitleError>;
using PageTitleHandler = std::function<void(const PageTitleResult&)>;

// Fetches one page's title. The handler is called exactly once, always after the call has returned,
// unless the fetch is cancelled first.
using FetchTitle = std::function<Cancellable(const QUrl& url, PageTitleHandler handler)>;

} // namespace vorla
