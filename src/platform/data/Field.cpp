// Reading and writing field values in the data set's current row.
#include "platform/data/Field.h"

#include "platform/core/DateText.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatFloat.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/VariantKind.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace korva {

namespace {

using Storage = ColumnData::Storage;

// Tries the module's number format first and the database form second, so a text that both could
// read takes the module's meaning.
std::optional<double> textToNumber(const QString& text) {
    if (const auto number = textToFloat(text))
        return number;
    // Databases write decimals with a full stop whatever the module's separator.
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The database form goes first; only a text it refuses is tried against the module's date pattern.
std::optional<DateTime> textToDate(const QString& text) {
    if (const auto parsed = parseDatabaseDateTime(text.toUtf8()))
        return parsed;
    return textToDateTime(text);
}

/// The whole number nearest to `value`, half away from zero; nothing beyond 64 bits.
std::optional<qint64> roundToInteger(double value) {
    // 2.5 gives 3 and -2.5 gives -3.
    const double rounded = std::round(value);
    // The bound lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. NaN and
    // infinities have no integer form and end here too.
    if (!std::isfinite(rounded) || std::abs(rounded) >= 9.2e18)
        return std::nullopt;
    return qint64(rounded);
}

} // namespace

Field::Field(ColumnDescription description, ColumnData data)
    : m_description(std::move(description))
    , m_data(std::move(data)) {}

// Gives -1 while no data set is attached; callers take a negative row as "no current row".
qsizetype Field::currentRow() const {
    return m_dataSet ? m_dataSet->currentRow() : -1;
}

bool Field::isDateTime() const {
    return dataType() == DataType::DriverDateTime || dataType() == DataType::DateTimeStamp;
}

void Field::failRead(const QString& what) const {
    throw DatabaseError(QStringLiteral("Field '%1' cannot be read as %2").arg(name(), what));
}

// The readers below call this first, so a missing row reads like a null and no negative row
// reaches m_data.
bool Field::isNull() const {
    const qsizetype row = currentRow();
    return row < 0 || m_data.isNull(row);
}

QString Field::asString() const {
    if (isNull())
        return {};
    const qsizetype row = currentRow();
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        return QString::number(m_data.integer(row));
    case Storage::Double:
        return isDateTime() ? dateTimeToText(m_data.real(row)) : floatToText(m_data.real(row));
    case Storage::Text:
        break;
    }
    return QString::fromUtf8(m_data.text(row));
}

double Field::asFloat() const {
    if (isNull())
        return 0.0;
    const qsizetype row = currentRow();
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        return double(m_data.integer(row));
    // Date-time fields share this storage, so they give their raw date-time number here, whereas
    // asInteger() refuses them.
    case Storage::Double:
        return m_data.real(row);
    case Storage::Text:
        break;
    }
    // Bytes are not parsed even when they look like digits; they fail, as does text that
    // textToNumber() cannot read.
    if (dataType() != DataType::Bytes) {
        if (const auto number = textToNumber(asString()))
            return *number;
    }
    failRead(QStringLiteral("a number"));
}

qint64 Field::asInteger() const {
    if (isNull())
        return 0;
    const qsizetype row = currentRow();
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        return m_data.integer(row);
    case Storage::Double:
        // A date-time, or a decimal outside the range of roundToInteger(), leaves the switch and
        // ends in failRead().
        if (!isDateTime()) {
            if (const auto integer = roundToInteger(m_data.real(row)))
                return *integer;
        }
        break;
    case Storage::Text:
        if (dataType() != DataType::Bytes) {
            bool ok = false;
            // Text has to be a whole number: " 12 " reads as 12, but "12.5" fails, although a
            // decimal field holding 12.5 gives 13.
            const qint64 integer = asString().trimmed().toLongLong(&ok);
            if (ok)
                return integer;
        }
        break;
    }
    failRead(QStringLiteral("an integer"));
}

DateTime Field::asDateTime() const {
    if (isNull())
        return 0.0;
    // Reads the double without looking at the storage, so both date-time types must be kept in
    // Double storage.
    if (isDateTime())
        return m_data.real(currentRow());
    if (dataType() == DataType::String || dataType() == DataType::Unknown) {
        if (const auto date = textToDate(asString()))
            return *date;
    }
    failRead(QStringLiteral("a date-time"));
}

QByteArray Field::asBytes() const {
    if (isNull())
        return {};
    if (m_data.storage() == Storage::Text)
        return m_data.text(currentRow()).toByteArray();
    // Numbers and date-times have no stored bytes; they give the UTF-8 form of their asString()
    // text.
    return asString().toUtf8();
}

QByteArrayView Field::textBytes() const {
    if (isNull() || m_data.storage() != Storage::Text)
        return {};
    return m_data.text(currentRow());
}

QVariant Field::value() const {
    if (isNull())
        return {};
    const qsizetype row = currentRow();
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        return QVariant(m_data.integer(row));
    case Storage::Double:
        if (isDateTime())
            return QVariant(toQDateTime(m_data.real(row)));
        return QVariant(m_data.real(row));
    case Storage::Text:
        break;
    }
    // Bytes skip asString(), whose UTF-8 decoding would replace sequences that are not valid text.
    if (dataType() == DataType::Bytes)
        return QVariant(asBytes());
    return QVariant(asString());
}

// Converts without touching the stored data and throws for a value that does not fit, so a failed
// setValue() leaves the row as it was.
Field::Cell Field::toCell(const QVariant& value) const {
    Cell cell;
    if (!value.isValid() || value.isNull())
        return cell;
    cell.null = false;
    const auto fail = [&] {
        throw DatabaseError(
            QStringLiteral("Field '%1' cannot take the value '%2'").arg(name(), value.toString()));
    };
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64: {
        bool ok = false;
        if (isIntegerVariant(value)) {
            cell.integer = value.toLongLong(&ok);
        } else if (isFloatVariant(value)) {
            const double real = value.toDouble();
            // A float is taken only when it is whole: 3.0 is stored as 3, while 3.5 fails instead
            // of being rounded. NaN fails the first test and infinity the second, before the cast.
            ok = real == std::trunc(real) && std::abs(real) < 9.2e18;
            cell.integer = ok ? qint64(real) : 0;
        } else {
            cell.integer = value.toString().trimmed().toLongLong(&ok);
        }
        // The limit is the largest value of the type, and the smallest is -limit - 1: for SByte
        // 127 and -128. For 64 bits that is exactly the lowest qint64, so the subtraction does not
        // overflow. Types not named here get the full 64-bit range.
        const qint64 limit = dataType() == DataType::SByte   ? 127
                             : dataType() == DataType::Int16 ? 32767
                             : dataType() == DataType::Int32 ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint64>::max();
        if (!ok || cell.integer > limit || cell.integer < -limit - 1)
            fail();
        break;
    }
    case Storage::Double: {
        // Stays empty when no branch takes the value or its text cannot be read; both then fail
        // below. Date variants are matched only for date-time fields, while a plain number is
        // taken as it stands by either kind.
        std::optional<double> real;
        if (value.typeId() == QMetaType::QDateTime && isDateTime())
            real = fromQDateTime(value.toDateTime());
        else if (value.typeId() == QMetaType::QDate && isDateTime())
            real = fromQDate(value.toDate());
        else if (value.typeId() == QMetaType::QString)
            real = isDateTime() ? textToDate(value.toString()) : textToNumber(value.toString());
        else if (isIntegerVariant(value) || isFloatVariant(value))
            real = value.toDouble();
        if (!real)
            fail();
        cell.real = *real;
        break;
    }
    case Storage::Text:
        // A byte array is stored unchanged, other values as the UTF-8 of their text.
        cell.text = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                            : value.toString().toUtf8();
        break;
    }
    return cell;
}

// Nulls are settled first: two nulls are equal, and a null differs from any value. Without that,
// the default 0 in a null cell would equal a stored 0. Doubles are compared exactly, with no
// tolerance.
bool Field::cellEquals(qsizetype row, const Cell& cell) const {
    if (m_data.isNull(row) || cell.null)
        return m_data.isNull(row) && cell.null;
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        return m_data.integer(row) == cell.integer;
    case Storage::Double:
        return m_data.real(row) == cell.real;
    case Storage::Text:
        break;
    }
    return m_data.text(row) == cell.text;
}

void Field::setValue(const QVariant& value) {
    const qsizetype row = currentRow();
    if (row < 0)
        throw DatabaseError(
            QStringLiteral("Field '%1' cannot be changed: there is no current row").arg(name()));
    // Conversion comes before any write, because it may throw.
    const Cell cell = toCell(value);
    if (cell.null) {
        m_data.setNull(row);
        return;
    }
    switch (m_data.storage()) {
    case Storage::Int32:
    case Storage::Int64:
        m_data.setInteger(row, cell.integer);
        break;
    case Storage::Double:
        m_data.setDouble(row, cell.real);
        break;
    case Storage::Text:
        m_data.setText(row, cell.text);
        break;
    }
}

} // namespace korva
