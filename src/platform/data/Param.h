// One named parameter of a query and the value it sends.
#pragma once

#include "platform/core/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <variant>

namespace korva {

/// The type a parameter is sent with; the setter that gave the value decides it.
enum class ParamType { Unknown, Float, Integer, Date, Timestamp, String, Bytes };

class Param {
public:
    explicit Param(QString name);

    const QString& name() const { return m_name; }
    ParamType type() const { return m_type; }
    /// False until a setter or clear() has run: running a query with such a parameter fails.
    bool isAssigned() const { return m_assigned; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    void setAsFloat(double value);
    void setAsInteger(qint64 value);
    /// Sends the date only: the time of day is cut off.
    void setAsDate(DateTime value);
    void setAsDateTime(DateTime value);
    void setAsString(const QString& value);
    void setAsBytes(const QByteArray& value);
    /// Takes the type from the variant: integers, floats, QDate, QDateTime, bytes, text; an
    /// invalid or null variant clears.
    void setValue(const QVariant& value);
    /// Sends null, keeping the type.
    void clear();

    /// The value as set; 0 or empty for null or a value of another type.
    double asFloat() const;
    qint64 asInteger() const;
    DateTime asDateTime() const;
    QString asString() const;
    QByteArray asBytes() const;

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    bool m_assigned = false;
    std::variant<std::monostate, double, qint64, QString, QByteArray> m_value;
};

} // namespace korva
