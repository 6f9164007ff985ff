// The consumer of generated rows: a database writer.
#pragma once

#include "plantdb/generator/FieldValue.h"

#include <QString>
#include <QStringList>

#include <span>

namespace korva::plantdb {

/// A table as the generator fills it: schema, name and the columns of every row, in order.
struct TableRows {
    QString schema;
    QString name;
    QStringList columns;
};

/// Receives the rows of one table after another: beginTable, any number of writeRow calls
/// with one value per column, endTable. A table is never begun twice.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void beginTable(const TableRows& table) = 0;
    virtual void writeRow(std::span<const FieldValue> values) = 0;
    virtual void endTable() = 0;
};

} // namespace korva::plantdb
