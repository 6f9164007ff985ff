// The report engine's view of a data set: the rows of a client data set as a pipeline.
#include "DataSetPipeline.h"

#include "platform/data/DataSet.h"

#include <QVariant>

namespace korva {

DataSetPipeline::DataSetPipeline(DataSet& dataSet)
    : m_dataSet(dataSet) {}

bool DataSetPipeline::first() {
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
    const DataType type = field.dataType();
    if (type == DataType::DateTimeStamp || type == DataType::DriverDateTime)
        return ReportValue::fromDateTime(field.asDateTime());
    const QVariant value = field.value();
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return ReportValue::fromInteger(value.toLongLong());
    case QMetaType::Double:
        return ReportValue::fromFloat(value.toDouble());
    default:
        return ReportValue::fromText(field.asString());
    }
}

} // namespace korva
