/*
 * Builds JSON as UTF-8 text piece by piece and reads it back through QJsonValue with typed errors.
 * The leaf writers return finished values, which the array, object and dictionary writers join
 * with punctuation without checking them, so whatever they are given must already be valid JSON.
 * In the other direction, parse turns bytes into a QJsonValue, and the read functions check its
 * type before converting it. Failures are returned, not thrown, and ObjectReader keeps the first
 * one met among an object's members.
 */
#include "Foundation/Json.h"

#include "Foundation/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace vorla::json {

namespace {

// The words carry their own article so that they fit after "found" in typeMismatch. Undefined,
// which is what looking up an absent key gives, leaves the switch and reads "nothing".
QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

JsonDecodingError typeMismatch(const char* expected, const QJsonValue& found) {
    return {JsonDecodingError::Kind::typeMismatch,
            QStringLiteral("Expected %1 but found %2.").arg(QLatin1StringView(expected), typeName(found))};
}

} // namespace

QByteArray writeString(QStringView text) {
    // Qt's own writer does the escaping; a one-element array is the smallest document that holds a string.
    QByteArray array = QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    // Qt's reader takes a U+FEFF that starts a string for a byte-order mark and drops it, so it is written
    // as an escape, which reads back as itself. In UTF-8 these three bytes can only be that character.
    array.replace("\xEF\xBB\xBF", "\\ufeff");
    // Cuts the array's brackets off again: ["a"] is five bytes, so the three from index 1 remain,
    // which are "a" with its quotes.
    return array.sliced(1, array.size() - 2);
}

QByteArray writeNumber(double number) {
    // JSON has no form for infinities or NaN; like QJsonDocument, write null, which no reader takes as a
    // number.
    if (!std::isfinite(number)) {
        return QByteArrayLiteral("null");
    }
    // Plain digits read best for the dates we store; the exponent form keeps huge values short. Both are
    // the shortest text that reads back as the same double.
    const double magnitude = std::fabs(number);
    // Zero needs its own test because it lies below 1e-6 and would otherwise take the exponent
    // form. So 700000000.5 is written digit by digit, while 1e16 becomes 1e+16.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e16);
    // The bounds on the plain form keep it well inside the buffer: the longest case is a sign,
    // "0.", five zeros and 17 digits, 25 characters. Without them 1e300 would need 301 digits.
    char buffer[64];
    const auto [end, error] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, number);
    Q_ASSERT(error == std::errc());
    // std::to_chars writes no terminating zero, so the length must come from the end pointer.
    return QByteArray(buffer, end - buffer);
}

QByteArray writeInteger(qint64 number) {
    return QByteArray::number(number);
}

QByteArray writeDate(Date date) {
    return writeNumber(date.secondsSinceReferenceDate());
}

QByteArray writeUuid(const QUuid& id) {
    return writeString(uuid::upperText(id));
}

// Elements keep their order, and an empty list gives [].
QByteArray writeArray(const QList<QByteArray>& elements) {
    QByteArray text = "[";
    text.append(elements.join(','));
    text.append(']');
    return text;
}

QByteArray writeObject(std::initializer_list<Member> members) {
    QByteArray text = "{";
    bool first = true;
    for (const Member& member : members) {
        // Skipping comes before the comma, and `first` changes only once a member is written. With
        // a first member that has no value and a second one "b" of 1, the result is {"b":1}, with
        // no stray comma.
        if (!member.value) {
            continue;
        }
        if (!first) {
            text.append(',');
        }
        first = false;
        text.append(writeString(QString(member.key)));
        text.append(':');
        text.append(*member.value);
    }
    text.append('}');
    return text;
}

// For keys known only at run time. Members are written in list order and a repeated key is written
// twice, so the caller must keep keys unique.
QByteArray writeDictionary(const QList<std::pair<QString, QByteArray>>& members) {
    QList<QByteArray> written;
    written.reserve(members.size());
    for (const auto& [key, value] : members) {
        written.append(writeString(key) + ':' + value);
    }
    return '{' + written.join(',') + '}';
}

QByteArray writeBool(bool value) {
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

JsonDecoded<QJsonValue> parse(const QByteArray& utf8) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return std::unexpected(JsonDecodingError{
            JsonDecodingError::Kind::invalidValue,
            QStringLiteral("The given data was not valid JSON: %1.").arg(parseError.errorString())});
    }
    if (document.isArray()) {
        return QJsonValue(document.array());
    }
    // A parsed QJsonDocument holds either an array or an object, so whatever is not an array can
    // be taken as an object.
    return QJsonValue(document.object());
}

JsonDecoded<QJsonObject> readObject(const QJsonValue& value) {
    // The check has to come first: toObject() on any other type quietly gives an empty object,
    // which would pass for real data.
    if (!value.isObject()) {
        return std::unexpected(typeMismatch("an object", value));
    }
    return value.toObject();
}

JsonDecoded<QJsonArray> readArray(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::unexpected(typeMismatch("an array", value));
    }
    return value.toArray();
}

JsonDecoded<QString> readString(const QJsonValue& value) {
    if (!value.isString()) {
        return std::unexpected(typeMismatch("a string", value));
    }
    return value.toString();
}

JsonDecoded<qint64> readInteger(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::unexpected(typeMismatch("an integer", value));
    }
    // toInteger() gives 0 for a number without an exact 64-bit form, so compare with the number as read.
    const qint64 integer = value.toInteger();
    // 1.5 gives integer 0, and 0.0 differs from 1.5, so it is refused, while 3.0 gives 3 and
    // passes. A true 0 passes too, since both sides are 0.
    const double number = value.toDouble();
    if (static_cast<double>(integer) != number) {
        return std::unexpected(
            JsonDecodingError{JsonDecodingError::Kind::invalidValue,
                              QStringLiteral("The number %1 does not fit in a 64-bit integer.")
                                  .arg(QString::fromLatin1(writeNumber(number)))});
    }
    return integer;
}

JsonDecoded<Date> readDate(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::unexpected(typeMismatch("a number", value));
    }
    return Date(value.toDouble());
}

JsonDecoded<QUuid> readUuid(const QJsonValue& value) {
    const JsonDecoded<QString> text = readString(value);
    if (!text) {
        return std::unexpected(text.error());
    }
    // Text of the right JSON type but the wrong form is an invalidValue, while a value that is no
    // string keeps readString's typeMismatch.
    if (const std::optional<QUuid> id = uuid::parse(*text)) {
        return *id;
    }
    return std::unexpected(JsonDecodingError{JsonDecodingError::Kind::invalidValue,
                                             QStringLiteral("Invalid UUID string \"%1\".").arg(*text)});
}

JsonDecoded<bool> readBool(const QJsonValue& value) {
    if (!value.isBool()) {
        return std::unexpected(typeMismatch("a boolean", value));
    }
    return value.toBool();
}

JsonDecoded<Case> readCase(const QJsonValue& value, std::initializer_list<QLatin1StringView> caseKeys) {
    const JsonDecoded<QJsonObject> object = readObject(value);
    if (!object) {
        return std::unexpected(object.error());
    }
    const auto present = [&object](QLatin1StringView key) { return object->contains(key); };
    // Both no match and several matches fail here, since either leaves the case undecided.
    if (std::ranges::count_if(caseKeys, present) != 1) {
        return std::unexpected(
            JsonDecodingError{JsonDecodingError::Kind::typeMismatch,
                              QStringLiteral("Invalid number of keys found, expected one.")});
    }
    // The count above guarantees a match, so the iterator can be dereferenced. The key is the
    // caller's view from `caseKeys`, not a copy, so its characters must outlive the returned Case.
    const QLatin1StringView key = *std::ranges::find_if(caseKeys, present);
    // Even a case without data needs an object such as {}; null is a type mismatch.
    const JsonDecoded<QJsonObject> payload = readObject(object->value(key));
    if (!payload) {
        return std::unexpected(payload.error());
    }
    return Case{key, *payload};
}

// Expects a null or undefined value, and words the two differently so that a stored null can be
// told from an absent key.
JsonDecodingError ObjectReader::missingKeyError(QLatin1StringView key, const QJsonValue& value) {
    const QString description = value.isNull() ? QStringLiteral("The value for key \"%1\" is null.")
                                               : QStringLiteral("No value for key \"%1\".");
    return {JsonDecodingError::Kind::missingKey, description.arg(key)};
}

// required() can report a missing key after an earlier failure, so this test is what keeps the
// first error from being overwritten.
void ObjectReader::fail(JsonDecodingError error) {
    if (!m_error) {
        m_error = std::move(error);
    }
}

} // namespace vorla::json
