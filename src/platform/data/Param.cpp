// Typed parameter values.
#include "platform/data/Param.h"

#include "platform/data/VariantKind.h"

#include <QDate>
#include <QDateTime>

namespace korva {

namespace {

// The stored type must match exactly, with no conversion: asFloat() after setAsInteger(5) gives
// the fallback 0, not 5.
template <typename T> T valueOr(const auto& variant, T fallback) {
    const T* value = std::get_if<T>(&variant);
    return value ? *value : fallback;
}

} // namespace

Param::Param(QString name)
    : m_name(std::move(name)) {}

void Param::setAsFloat(double value) {
    m_type = ParamType::Float;
    m_assigned = true;
    m_value = value;
}

void Param::setAsInteger(qint64 value) {
    m_type = ParamType::Integer;
    m_assigned = true;
    m_value = value;
}

// Dates and timestamps are held as doubles like floats, so m_type alone tells the three apart.
void Param::setAsDate(DateTime value) {
    m_type = ParamType::Date;
    m_assigned = true;
    m_value = dateOf(value);
}

void Param::setAsDateTime(DateTime value) {
    m_type = ParamType::Timestamp;
    m_assigned = true;
    m_value = value;
}

void Param::setAsString(const QString& value) {
    m_type = ParamType::String;
    m_assigned = true;
    m_value = value;
}

void Param::setAsBytes(const QByteArray& value) {
    m_type = ParamType::Bytes;
    m_assigned = true;
    m_value = value;
}

void Param::setValue(const QVariant& value) {
    // Tested before the types, since a null variant can still carry a type and would otherwise be
    // sent as 0 or empty text.
    if (!value.isValid() || value.isNull()) {
        clear();
        return;
    }
    if (isIntegerVariant(value)) {
        setAsInteger(value.toLongLong());
        return;
    }
    if (isFloatVariant(value)) {
        setAsFloat(value.toDouble());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        setAsDate(fromQDate(value.toDate()));
        break;
    case QMetaType::QDateTime:
        setAsDateTime(fromQDateTime(value.toDateTime()));
        break;
    case QMetaType::QByteArray:
        setAsBytes(value.toByteArray());
        break;
    // A type without a branch of its own is sent as its text.
    default:
        setAsString(value.toString());
        break;
    }
}

// Null counts as assigned, so the query runs. After setAsInteger() the type stays Integer; on a
// new parameter it stays Unknown.
void Param::clear() {
    m_assigned = true;
    m_value = std::monostate();
}

double Param::asFloat() const {
    return valueOr<double>(m_value, 0.0);
}

qint64 Param::asInteger() const {
    return valueOr<qint64>(m_value, 0);
}

DateTime Param::asDateTime() const {
    return valueOr<double>(m_value, 0.0);
}

QString Param::asString() const {
    return valueOr<QString>(m_value, QString());
}

QByteArray Param::asBytes() const {
    return valueOr<QByteArray>(m_value, QByteArray());
}

} // namespace korva
