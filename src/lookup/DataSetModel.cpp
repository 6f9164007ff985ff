// A table model over the rows of a data set.
#include "DataSetModel.h"

#include "platform/data/DataSet.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace korva {

// Presents a cursor-based data set as a Qt table without copying its rows. Cell reads and ticks go
// through columnField, which maps a model column to a field, and then atRow, which moves the
// shared cursor, uses the field and moves the cursor back. The row count is read live from the
// data set, so opening or closing it has to be bracketed by beginDataSetChange and
// endDataSetChange. Columns follow either the fields one to one or the table in m_columnFields,
// with the check, status and indicator settings layered on top.
DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet) {}

void DataSetModel::bindAllFields() {
    beginResetModel();
    m_allFields = true;
    m_columnFields.clear();
    endResetModel();
}

void DataSetModel::setUnboundColumns(int columnCount) {
    beginResetModel();
    m_allFields = false;
    m_columnFields.assign(size_t(columnCount), -1);
    endResetModel();
}

// Needs setUnboundColumns first: while all fields are bound m_columnFields is empty and at()
// throws std::out_of_range, as it does for a column past the end.
void DataSetModel::bindColumn(int column, int field) {
    m_columnFields.at(size_t(column)) = field;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

int DataSetModel::columnField(int column) const {
    if (m_allFields)
        return column < m_dataSet.fieldCount() ? column : -1;
    return column >= 0 && size_t(column) < m_columnFields.size() ? m_columnFields[size_t(column)]
                                                                 : -1;
}

void DataSetModel::setCheckColumn(int column) {
    m_checkColumn = column;
    valuesChanged();
}

void DataSetModel::setStatusField(int field) {
    m_statusField = field;
    valuesChanged();
}

void DataSetModel::setIndicatorRow(int row) {
    const int previous = m_indicatorRow;
    m_indicatorRow = row;
    // Both rows need repainting, the one losing the arrow and the one gaining it; -1 and rows
    // beyond the present result are skipped.
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < rowCount())
            Q_EMIT headerDataChanged(Qt::Vertical, changed, changed);
    }
}

void DataSetModel::valuesChanged() {
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_dataSet.active() ? 0 : int(m_dataSet.recordCount());
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    if (m_allFields)
        return m_dataSet.active() ? m_dataSet.fieldCount() : 0;
    return int(m_columnFields.size());
}

template <typename Read> auto DataSetModel::atRow(int row, int field, Read read) const {
    const qsizetype current = m_dataSet.recNo();
    m_dataSet.setRecNo(row + 1);
    // The result is held as a copy, because the cursor leaves the visited row before the caller
    // gets it. Record numbers count from 1, so row 0 was reached as record 1.
    const auto value = read(m_dataSet.field(field));
    m_dataSet.setRecNo(current);
    return value;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int field = columnField(index.column());
    // Tested before the binding, so unbound columns and the check column get the status colour
    // too.
    if (role == Qt::ForegroundRole && m_statusField >= 0) {
        const bool active = atRow(index.row(), m_statusField,
                                  [](const Field& f) { return f.asString() == u"1"_s; });
        return QColor(active ? Qt::black : Qt::red);
    }
    if (field < 0)
        return {};
    if (index.column() == m_checkColumn) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool ticked = atRow(index.row(), field,
                                  [](const Field& f) { return !f.isNull() && f.asInteger() == 1; });
        return ticked ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole)
        return atRow(index.row(), field, [](const Field& f) { return f.asString(); });
    return {};
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = columnField(index.column());
    if (role != Qt::CheckStateRole || index.column() != m_checkColumn || field < 0 ||
        index.row() >= rowCount())
        return false;
    // A partial tick counts as unticked and writes 0.
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    atRow(index.row(), field, [ticked](Field& f) {
        f.setValue(ticked ? 1 : 0);
        return true;
    });
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == m_checkColumn && columnField(index.column()) >= 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows other than the indicator's get an empty text, which replaces the row numbers Qt shows
    // by default.
    if (orientation == Qt::Vertical)
        return section == m_indicatorRow ? u"\u25B6"_s : QString();
    const int field = columnField(section);
    if (field < 0 || section == m_checkColumn || !m_dataSet.active())
        return QString();
    return m_dataSet.field(field).name();
}

} // namespace korva
