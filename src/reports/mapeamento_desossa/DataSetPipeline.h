// The report engine's view of a data set: the rows of a client data set as a pipeline.
#pragma once

#include "platform/reporting/engine/DataPipeline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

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
    /// The last text read from a column, kept so that a row repeating it (the order's texts
    /// repeat on hundreds of weighings) shares it instead of decoding it again.
    struct KeptText {
        QByteArray bytes;
        QString text;
    };

    ReportValue textValue(int column, QByteArrayView bytes) const;

    DataSet& m_dataSet;
    mutable std::vector<KeptText> m_keptTexts;
};

} // namespace korva
