// A pipeline over rows held in memory: small reports, fixtures and tools.
#pragma once

#include "DataPipeline.h"

#include <QStringList>

#include <vector>

namespace korva {

class MemoryPipeline : public DataPipeline {
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(QStringList columns, std::vector<std::vector<ReportValue>> rows = {});

    /// Appends a row; it must hold one value per column.
    void addRow(std::vector<ReportValue> row);
    void clear() { m_rows.clear(); }
    std::size_t rowCount() const { return m_rows.size(); }

    bool first() override;
    bool next() override;
    int columnIndex(const QString& name) const override;
    ReportValue value(int column) const override;

private:
    QStringList m_columns;
    std::vector<std::vector<ReportValue>> m_rows;
    std::size_t m_current = 0;
};

} // namespace korva
