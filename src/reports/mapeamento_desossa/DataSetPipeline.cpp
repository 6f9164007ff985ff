// The report engine's view of a data set: the rows of a client data set as a pipeline.
#include "DataSetPipeline.h"

#include "platform/data/DataSet.h"

namespace korva {

// Lets the report engine walk a data set through its own cursor and read the current row by column
// index. The engine positions with first() and next(), finds a column once by name and then asks
// value() for it, which picks the report type from the field's storage. Text goes through a
// per-column memory of the last value read.
DataSetPipeline::DataSetPipeline(DataSet& dataSet)
    : m_dataSet(dataSet) {}

bool DataSetPipeline::first() {
    // A forward-only data set cannot go back to its first row, so it is closed and its query run
    // again.
    if (m_dataSet.forwardOnly()) {
        m_dataSet.close();
        m_dataSet.open();
        return !m_dataSet.eof();
    }
    m_dataSet.first();
    return !m_dataSet.eof();
}

bool DataSetPipeline::next() {
    m_dataSet.next();
    return !m_dataSet.eof();
}

int DataSetPipeline::columnIndex(const QString& name) const {
    const Field* field = m_dataSet.findField(name);
    return field ? field->index() : -1;
}

ReportValue DataSetPipeline::value(int column) const {
    // The engine may hold a column index across a close and re-open of the legend.
    if (column < 0 || column >= m_dataSet.fieldCount())
        return {};
    const Field& field = m_dataSet.field(column);
    if (field.isNull())
        return {};
    switch (field.storage()) {
    case ColumnData::Storage::Int32:
    case ColumnData::Storage::Int64:
        return ReportValue::fromInteger(field.asInteger());
    case ColumnData::Storage::Double: {
        const DataType type = field.dataType();
        // Date-times share Double storage with plain numbers, so only the data type tells them
        // apart.
        if (type == DataType::DateTimeStamp || type == DataType::DriverDateTime)
            return ReportValue::fromDateTime(field.asDateTime());
        return ReportValue::fromFloat(field.asFloat());
    }
    case ColumnData::Storage::Text:
        break;
    }
    return textValue(column, field.textBytes());
}

ReportValue DataSetPipeline::textValue(int column, QByteArrayView bytes) const {
    if (m_keptTexts.size() <= std::size_t(column))
        m_keptTexts.resize(std::size_t(column) + 1);
    KeptText& kept = m_keptTexts[std::size_t(column)];
    // The raw bytes are compared before any decoding. A new slot holds empty bytes and empty text,
    // which already agree.
    if (kept.bytes != bytes) {
        kept.bytes = bytes.toByteArray();
        kept.text = QString::fromUtf8(bytes);
    }
    return ReportValue::fromText(kept.text);
}

} // namespace korva
