// The values of one result column, stored compactly by type.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <string>
#include <unordered_map>
#include <vector>

namespace korva {

/// One typed vector per column plus null flags: no per-cell objects, so a million rows stay
/// small and fast to fill. Texts are UTF-8 in one shared buffer.
class ColumnData {
public:
    enum class Storage { Int32, Int64, Double, Text };

    explicit ColumnData(Storage storage = Storage::Text)
        : m_storage(storage) {}

    Storage storage() const { return m_storage; }
    qsizetype size() const { return qsizetype(m_null.size()); }

    /// Drops every value, keeping the storage's capacity for the next rows.
    void clear();

    void appendNull();
    void appendInteger(qint64 value); ///< Int32 or Int64 storage; Int32 keeps the low 32 bits
    void appendDouble(double value);
    void appendText(QByteArrayView bytes);

    bool isNull(qsizetype row) const { return m_null[size_t(row)]; }
    qint64 integer(qsizetype row) const;
    double real(qsizetype row) const { return m_double[size_t(row)]; }
    QByteArrayView text(qsizetype row) const;

    void setNull(qsizetype row) { m_null[size_t(row)] = true; }
    void setInteger(qsizetype row, qint64 value);
    void setDouble(qsizetype row, double value);
    void setText(qsizetype row, const QByteArray& bytes);

private:
    Storage m_storage;
    std::vector<bool> m_null;
    std::vector<qint32> m_int32;
    std::vector<qint64> m_int64;
    std::vector<double> m_double;
    std::string m_chars;
    std::vector<qsizetype> m_textEnds;
    /// Texts written in memory after the fetch; they shadow the shared buffer.
    std::unordered_map<qsizetype, QByteArray> m_editedTexts;
};

} // namespace korva
