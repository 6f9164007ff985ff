// One field of a data set: its type after the map rules and its value in the current row.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/data/ColumnData.h"
#include "platform/data/DataType.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QVariant>

namespace korva {

class DataSet;

/// How a provider that writes changes back treats a field.
enum class ProviderFlag {
    InUpdate = 0x1, ///< written in updates
    InWhere = 0x2,  ///< used in the WHERE clause of updates
    InKey = 0x4,    ///< part of the key
    Hidden = 0x8,   ///< hidden from the client
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

/// Fields belong to their data set and live until it closes. Reading a null (or a field of an
/// empty data set) gives empty text, 0 or empty bytes. A read or write that the value cannot
/// take throws DatabaseError naming the field.
class Field {
public:
    /// Made by data sets when they open.
    Field(ColumnDescription description, ColumnData data);

    const QString& name() const { return m_description.name; }
    DataType dataType() const { return m_description.type; }
    int precision() const { return m_description.precision; }
    int scale() const { return m_description.scale; }
    int size() const { return m_description.size; }
    /// Position in the result, from 0.
    int index() const { return m_index; }

    ProviderFlags providerFlags() const { return m_providerFlags; }
    void setProviderFlags(ProviderFlags flags) { m_providerFlags = flags; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }

    bool isNull() const;
    /// Integers plain, decimals in the general number format with the module's decimal
    /// separator, date-times as the module's date-time text.
    QString asString() const;
    double asFloat() const;
    /// Decimals round half away from zero.
    qint64 asInteger() const;
    /// Date-time fields, and text in "YYYY-MM-DD[ HH:MM:SS]" or the module's date pattern.
    DateTime asDateTime() const;
    QByteArray asBytes() const;
    /// How the values are stored: whole numbers, doubles (date-times too) or text (bytes too).
    ColumnData::Storage storage() const { return m_data.storage(); }
    /// The stored bytes of a text or bytes field in the current row (empty for null), without a
    /// copy: valid until the data set moves, changes or closes.
    QByteArrayView textBytes() const;
    /// Null, qint64, double, QDateTime (date-time fields), QString or QByteArray.
    QVariant value() const;

    /// Changes the value of the current row in memory only; an invalid QVariant sets null.
    void setValue(const QVariant& value);

private:
    friend class DataSet;

    /// A value converted to this field's storage.
    struct Cell {
        bool null = true;
        qint64 integer = 0;
        double real = 0.0;
        QByteArray text;
    };

    qsizetype currentRow() const;
    bool isDateTime() const;
    Cell toCell(const QVariant& value) const;
    bool cellEquals(qsizetype row, const Cell& cell) const;
    [[noreturn]] void failRead(const QString& what) const;

    ColumnDescription m_description;
    ColumnData m_data;
    const DataSet* m_dataSet = nullptr;
    int m_index = 0;
    ProviderFlags m_providerFlags = {ProviderFlag::InUpdate, ProviderFlag::InWhere};
    bool m_required = false;
};

} // namespace korva
