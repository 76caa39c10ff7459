#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

// The text that names one thread, "vorla://thread/" and the thread's UUID, which the overlay copies and
// understands when it is pasted back into a thread's Places.
class ThreadLink {
public:
    // Always the upper-case UUID.
    static QString text(const QUuid& id);

    // Read case-insensitively, white space around it ignored; anything after the canonical 36-character
    // UUID (a slash, a query) makes it no link.
    static std::optional<QUuid> targetID(const QString& text);
};

} // namespace vorla
