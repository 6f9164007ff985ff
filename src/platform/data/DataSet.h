// The client data set: every row of a query held in memory, with a cursor and fields.
#pragma once

#include "platform/data/Field.h"
#include "platform/data/RowTable.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace korva {

class Query;

/// open() runs the query and keeps every row; the query is not needed again until the next
/// open. Changes through Field::setValue stay in memory. Field references are valid until
/// close().
class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    /// The query that open() runs; it must outlive this data set's use of it.
    void setQuery(Query* query) { m_query = query; }
    Query* query() const { return m_query; }

    /// Runs the query and moves to the first row; does nothing when already open.
    void open();
    void close();
    bool active() const { return m_active; }

    void first();
    void next();
    void prior();
    void last();
    /// True once next() went past the last row, and for an empty data set.
    bool eof() const { return m_eof; }
    /// True once prior() went before the first row, right after first(), and when empty.
    bool bof() const { return m_bof; }
    /// The current row from 1; 0 when there is none.
    qsizetype recNo() const { return m_rowCount == 0 ? 0 : m_row + 1; }
    /// Moves to row `recNo` (from 1), kept within the rows.
    void setRecNo(qsizetype recNo);
    qsizetype recordCount() const { return m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }

    /// Moves to the first row whose field equals `value` (converted to the field's type);
    /// false, with the cursor where it was, when no row does.
    bool locate(const QString& fieldName, const QVariant& value);

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) { return *m_fields[size_t(index)]; }
    const Field& field(int index) const { return *m_fields[size_t(index)]; }
    /// Case-insensitive; throws DatabaseError "Field 'X' not found".
    Field& fieldByName(const QString& name);
    const Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;

protected:
    /// Every row of the result this data set shows.
    virtual RowTable fetchRows();

private:
    friend class Field;

    /// The row fields read, or -1 when there is none.
    qsizetype currentRow() const { return m_rowCount == 0 ? -1 : m_row; }
    [[noreturn]] static void throwFieldNotFound(const QString& name);

    Query* m_query = nullptr;
    bool m_active = false;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; ///< upper-cased name -> index
    qsizetype m_rowCount = 0;
    qsizetype m_row = 0;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace korva
