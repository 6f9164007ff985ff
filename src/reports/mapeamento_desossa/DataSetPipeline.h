// The report engine's view of a data set: the rows of a client data set as a pipeline.
#pragma once

#include "platform/reporting/engine/DataPipeline.h"

namespace korva {

class DataSet;

/// Walks the data set's own cursor, so the engine and the band events see the same current
/// row. A closed data set reads as empty, except a forward-only one: first() runs its query
/// (again on every print), so that its statement is open only while the report reads it. The
/// data set must outlive the pipeline.
class DataSetPipeline : public DataPipeline {
public:
    explicit DataSetPipeline(DataSet& dataSet);

    bool first() override;
    bool next() override;
    int columnIndex(const QString& name) const override;
    /// Date-time fields give date-times, whole numbers integers, other numbers floats, the
    /// rest text; null for a null field or a column the data set does not have.
    ReportValue value(int column) const override;

    DataSet& dataSet() const { return m_dataSet; }

private:
    DataSet& m_dataSet;
};

} // namespace korva
