/*
 * Reads typed preferences on top of the virtual object(): boolean converts whichever kind it
 * finds, while data accepts bytes only and converts nothing.
 */
#include "Features/Settings/UserDefaults.h"

namespace vorla {
namespace {

bool textReadsAsTrue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"yes", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"true", Qt::CaseInsensitive) == 0) {
        return true;
    }
    bool isInteger = false;
    // Only whole numbers within 64 bits count: " 2 " is true, but the text "1.5" fails to parse
    // and is false, although a stored double 1.5 reads as true.
    const qint64 number = trimmed.toLongLong(&isInteger);
    return isInteger && number != 0;
}

} // namespace

bool UserDefaults::boolean(const QString& key) const {
    const std::optional<Value> value = object(key);
    if (!value) {
        return false;
    }
    if (const bool* flag = std::get_if<bool>(&*value)) {
        return *flag;
    }
    if (const qint64* integer = std::get_if<qint64>(&*value)) {
        return *integer != 0;
    }
    if (const double* number = std::get_if<double>(&*value)) {
        return *number != 0;
    }
    if (const QString* text = std::get_if<QString>(&*value)) {
        return textReadsAsTrue(*text);
    }
    // Bytes are the one kind left, and they read as false whatever they hold.
    return false;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const std::optional<Value> value = object(key);
    if (!value || !std::holds_alternative<QByteArray>(*value)) {
        return std::nullopt;
    }
    return std::get<QByteArray>(*value);
}

} // namespace vorla
