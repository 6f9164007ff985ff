/*
 * Walks rows held in memory with a single index; an index at or past the row count means there is
 * no current row.
 */
#include "MemoryPipeline.h"

#include <stdexcept>

namespace korva {

MemoryPipeline::MemoryPipeline(QStringList columns, std::vector<std::vector<ReportValue>> rows)
    : m_columns(std::move(columns)) {
    for (auto& row : rows)
        addRow(std::move(row));
}

void MemoryPipeline::addRow(std::vector<ReportValue> row) {
    if (row.size() != static_cast<std::size_t>(m_columns.size()))
        throw std::invalid_argument("MemoryPipeline row does not match its columns");
    m_rows.push_back(std::move(row));
}

bool MemoryPipeline::first() {
    m_current = 0;
    return !m_rows.empty();
}

bool MemoryPipeline::next() {
    // The index stops at the row count, so further calls after the end keep returning false.
    if (m_current < m_rows.size())
        ++m_current;
    return m_current < m_rows.size();
}

int MemoryPipeline::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

ReportValue MemoryPipeline::value(int column) const {
    // Past the last row, or for the -1 that columnIndex gives for an unknown name, the result is a
    // default value, not an out-of-range read.
    if (m_current >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[m_current][static_cast<std::size_t>(column)];
}

} // namespace korva
