#pragma once

#include <QString>
#include <QStringList>

namespace vorla::unicode {

QString nfc(const QString& text);

// Equality under Unicode canonical equivalence: "é" precomposed equals "e" with a combining accent.
bool canonicallyEqual(const QString& first, const QString& second);

// The Unicode White_Space property (spaces, tabs, line breaks, no-break spaces and the like).
bool isWhiteSpace(char32_t codePoint);

// Splits at every White_Space character and drops the empty pieces.
QStringList splitOnWhiteSpace(QStringView text);

// Collapses every run of White_Space into one space and trims both ends.
QString collapseWhiteSpace(QStringView text);
// Whether collapseWhiteSpace() gives the text back as it is: no white space at either end, and none but
// single spaces between words. Allocates nothing.
bool isWhiteSpaceCollapsed(QStringView text);

// The text without U+0000, which nothing a user means to write holds: the database reads a text only up
// to its first NUL, so one at the start would make the text empty to the database's own checks.
QString withoutNul(QString text);

// Whether nothing but white space and line breaks remains once both ends are trimmed.
bool isBlank(QStringView text);

// User-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(QStringView text);

// The first `count` user-perceived characters of the text (the whole text when it has fewer).
QString graphemePrefix(QStringView text, qsizetype count);

// The text on one line, as a message or a list row shows it: each line break a space, and past `count`
// user-perceived characters its first and last ones with "…" between them.
QString elidedToOneLine(QStringView text, qsizetype count);

} // namespace vorla::unicode
