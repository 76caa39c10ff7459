#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace vorla {

// Why a JSON value could not be decoded. Decoding is all or nothing: the first error ends it.
struct JsonDecodingError {
    enum class Kind { missingKey, typeMismatch, invalidValue };

    Kind kind = Kind::invalidValue;
    QString description;

    friend bool operator==(const JsonDecodingError&, const JsonDecodingError&) = default;
};

template <typename T> using JsonDecoded = std::expected<T, JsonDecodingError>;

namespace json {

// Writing. QJsonObject sorts its keys, and the stored forms keep their keys in a fixed order, so
// objects are written as text here. Each function returns one complete JSON value as UTF-8.
QByteArray writeString(QStringView text);
// The shortest text that reads back as the very same double; dates depend on it to round-trip.
QByteArray writeNumber(double number);
QByteArray writeInteger(qint64 number);
QByteArray writeDate(Date date);
QByteArray writeUuid(const QUuid& id);
QByteArray writeArray(const QList<QByteArray>& elements);

template <typename T, typename Write> QByteArray writeArrayOf(const QList<T>& elements, Write write) {
    QList<QByteArray> written;
    written.reserve(elements.size());
    for (const T& element : elements) {
        written.append(write(element));
    }
    return writeArray(written);
}

struct Member {
    QLatin1StringView key;
    // A member without a value is left out, since the stored forms never write null.
    std::optional<QByteArray> value;
};
QByteArray writeObject(std::initializer_list<Member> members);

// Reading. Keys may come in any order; unknown keys are ignored.
JsonDecoded<QJsonValue> parse(const QByteArray& utf8);

JsonDecoded<QJsonObject> readObject(const QJsonValue& value);
JsonDecoded<QJsonArray> readArray(const QJsonValue& value);
JsonDecoded<QString> readString(const QJsonValue& value);
// Integers must be whole numbers that a 64-bit integer holds exactly.
JsonDecoded<qint64> readInteger(const QJsonValue& value);
JsonDecoded<Date> readDate(const QJsonValue& value);
// Only the canonical 36-character form, in either case.
JsonDecoded<QUuid> readUuid(const QJsonValue& value);

template <typename Read>
using ReadResult = typename std::invoke_result_t<Read, const QJsonValue&>::value_type;

template <typename Read>
JsonDecoded<QList<ReadResult<Read>>> readArrayOf(const QJsonValue& value, Read read) {
    const JsonDecoded<QJsonArray> array = readArray(value);
    if (!array) {
        return std::unexpected(array.error());
    }
    QList<ReadResult<Read>> elements;
    elements.reserve(array->size());
    for (const QJsonValue& element : *array) {
        auto decoded = read(element);
        if (!decoded) {
            return std::unexpected(decoded.error());
        }
        elements.append(std::move(*decoded));
    }
    return elements;
}

// Parses UTF-8 bytes and decodes the value with `read`, such as a column that holds JSON.
template <typename Read> JsonDecoded<ReadResult<Read>> decode(const QByteArray& utf8, Read read) {
    const JsonDecoded<QJsonValue> value = parse(utf8);
    if (!value) {
        return std::unexpected(value.error());
    }
    return read(*value);
}

// An enumeration with payloads is an object with one case key whose value is the payload object.
struct Case {
    QLatin1StringView key;
    QJsonObject payload;
};
// Exactly one of `caseKeys` must be present; keys of other names neither count nor matter.
JsonDecoded<Case> readCase(const QJsonValue& value, std::initializer_list<QLatin1StringView> caseKeys);

// Reads the members of one object and keeps the first error, so a decoder can read every field in turn
// and check once at the end. After an error every further read returns a default value.
class ObjectReader {
public:
    explicit ObjectReader(QJsonObject object)
        : m_object(std::move(object)) {}

    // A missing key or a null value is an error.
    template <typename Read> ReadResult<Read> required(QLatin1StringView key, Read read) {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            fail(missingKeyError(key, value));
            return {};
        }
        return readValue(value, read);
    }

    // A missing key or a null value is none.
    template <typename Read> std::optional<ReadResult<Read>> optional(QLatin1StringView key, Read read) {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            return std::nullopt;
        }
        return readValue(value, read);
    }

    const std::optional<JsonDecodingError>& error() const { return m_error; }

    // The decoded value, or the first error met while reading its members.
    template <typename T> JsonDecoded<T> result(T value) const {
        if (m_error) {
            return std::unexpected(*m_error);
        }
        return value;
    }

private:
    template <typename Read> ReadResult<Read> readValue(const QJsonValue& value, Read read) {
        if (m_error) {
            return {};
        }
        auto decoded = read(value);
        if (!decoded) {
            fail(decoded.error());
            return {};
        }
        return std::move(*decoded);
    }

    static JsonDecodingError missingKeyError(QLatin1StringView key, const QJsonValue& value);
    void fail(JsonDecodingError error);

    QJsonObject m_object;
    std::optional<JsonDecodingError> m_error;
};

} // namespace json
} // namespace vorla
