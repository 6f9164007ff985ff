// Column storage.
#include "platform/data/ColumnData.h"

namespace korva {

void ColumnData::clear() {
    m_null.clear();
    m_int32.clear();
    m_int64.clear();
    m_double.clear();
    m_chars.clear();
    m_textEnds.clear();
    // Edits are keyed by row number, so any left here would shadow the texts of the next rows
    // filled in.
    m_editedTexts.clear();
}

// Pushes a placeholder beside the flag, so one row number indexes both vectors and a later setter
// finds its slot.
void ColumnData::appendNull() {
    m_null.push_back(true);
    switch (m_storage) {
    case Storage::Int32:
        m_int32.push_back(0);
        break;
    case Storage::Int64:
        m_int64.push_back(0);
        break;
    case Storage::Double:
        m_double.push_back(0.0);
        break;
    case Storage::Text:
        // Repeats the previous end, which makes the null row an empty range.
        m_textEnds.push_back(qsizetype(m_chars.size()));
        break;
    }
}

void ColumnData::appendInteger(qint64 value) {
    m_null.push_back(false);
    if (m_storage == Storage::Int32)
        m_int32.push_back(qint32(value));
    else
        m_int64.push_back(value);
}

void ColumnData::appendDouble(double value) {
    m_null.push_back(false);
    m_double.push_back(value);
}

void ColumnData::appendText(QByteArrayView bytes) {
    m_null.push_back(false);
    m_chars.append(bytes.data(), size_t(bytes.size()));
    m_textEnds.push_back(qsizetype(m_chars.size()));
}

qint64 ColumnData::integer(qsizetype row) const {
    return m_storage == Storage::Int32 ? m_int32[size_t(row)] : m_int64[size_t(row)];
}

QByteArrayView ColumnData::text(qsizetype row) const {
    if (!m_editedTexts.empty()) {
        const auto edited = m_editedTexts.find(row);
        if (edited != m_editedTexts.end())
            return edited->second;
    }
    // Each text starts where the previous row's ends: "ab", null, "c" store ends 2, 2, 3, so row 2
    // spans 2 to 3. The view points into m_chars, and an append may reallocate that.
    const qsizetype begin = row == 0 ? 0 : m_textEnds[size_t(row - 1)];
    return {m_chars.data() + begin, m_textEnds[size_t(row)] - begin};
}

void ColumnData::setInteger(qsizetype row, qint64 value) {
    m_null[size_t(row)] = false;
    if (m_storage == Storage::Int32)
        m_int32[size_t(row)] = qint32(value);
    else
        m_int64[size_t(row)] = value;
}

void ColumnData::setDouble(qsizetype row, double value) {
    m_null[size_t(row)] = false;
    m_double[size_t(row)] = value;
}

// Leaves m_chars and m_textEnds alone, since a text of another length would shift the end of every
// later row.
void ColumnData::setText(qsizetype row, const QByteArray& bytes) {
    m_null[size_t(row)] = false;
    m_editedTexts[row] = bytes;
}

} // namespace korva
