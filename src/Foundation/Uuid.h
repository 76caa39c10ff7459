#pragma once

#include <QString>
#include <QUuid>
#include <array>
#include <optional>

namespace vorla::uuid {

// JSON and thread links write UUIDs in upper case, the database in lower case.
QString upperText(const QUuid& id);
QString lowerText(const QUuid& id);
// The lower-case form as ASCII bytes, with nothing allocated: the database binds ids by the thousand.
std::array<char, 36> lowerBytes(const QUuid& id);

// Accepts only the canonical 36-character form (8-4-4-4-12 hexadecimal digits, either case):
// no braces, no surrounding space, no other lengths.
std::optional<QUuid> parse(QStringView text);
// The same for bytes read straight from storage.
std::optional<QUuid> parse(QLatin1StringView text);

} // namespace vorla::uuid
