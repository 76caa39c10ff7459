#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace vorla::lookAlikeHost {

// The punycode form of a URL's host when its Unicode form could pass for another host, as browsers judge
// it: a name that mixes scripts no single language mixes (Latin with Cyrillic, say), that holds invisible
// characters or digits of different systems, or that reads as a plain ASCII name while it is none, under
// an ASCII top-level domain. None for any other host, an ASCII one included.
std::optional<QString> punycode(const QUrl& url);

} // namespace vorla::lookAlikeHost
