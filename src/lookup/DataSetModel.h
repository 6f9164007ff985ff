// A table model over the rows of a data set, for the lookup grids.
#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace korva {

class DataSet;

/// Rows are the data set's rows; each model column shows one field (bound by index) or
/// nothing. Cells read as the fields' text. Reading a cell visits its row and puts the data
/// set's cursor back, so the cursor stays where the grid's current row put it.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetModel(DataSet& dataSet, QObject* parent = nullptr);

    /// One model column per field, in field order (the default).
    void bindAllFields();
    /// `columnCount` model columns, none bound yet.
    void setUnboundColumns(int columnCount);
    /// Shows field `field` (from 0) in `column`; -1 shows nothing there.
    void bindColumn(int column, int field);
    /// The field shown in `column`, or -1.
    int columnField(int column) const;

    /// Cells of `column` (-1 for none) are check boxes, ticked while the field holds 1;
    /// ticking one writes 1 or 0 into the data set, in memory only.
    void setCheckColumn(int column);
    /// While `field` is not -1, rows whose value of `field` does not read "1" have red text
    /// and the others black.
    void setStatusField(int field);
    /// The row the row indicator (vertical header) points at; -1 for none.
    void setIndicatorRow(int row);

    /// Call before the data set opens, closes or moves its rows, and again after.
    void beginDataSetChange() { beginResetModel(); }
    void endDataSetChange() { endResetModel(); }
    /// Call after field values changed in memory.
    void valuesChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    /// Field `field` in row `row`, read through `read`, with the cursor put back.
    template <typename Read> auto atRow(int row, int field, Read read) const;

    DataSet& m_dataSet;
    bool m_allFields = true;
    std::vector<int> m_columnFields;
    int m_checkColumn = -1;
    int m_statusField = -1;
    int m_indicatorRow = -1;
};

} // namespace korva
