// The client data set: every row of a query held in memory, with a cursor and fields.
#pragma once

#include "platform/data/Field.h"
#include "platform/data/RowStream.h"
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
///
/// A forward-only data set instead keeps its statement open and reads the rows a block at a
/// time as next() moves on, holding only the current block: for a consumer that reads every
/// row once, in order (a report printed or written to a file), whose memory then no longer
/// grows with the rows. It cannot go back or know its rows ahead: prior(), last(), setRecNo(),
/// locate(), recordCount() and first() once next() has moved throw DatabaseError. The
/// statement is freed after the last row and by close(). On a machine with a second core it
/// reads the next block on a worker thread while the current one is used (see RowStream).
class DataSet {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    /// The query that open() runs; it must outlive this data set's use of it.
    void setQuery(Query* query) { m_query = query; }
    Query* query() const { return m_query; }

    /// Reads the rows forward only from the next open on; closes the data set.
    void setForwardOnly(bool forwardOnly);
    bool forwardOnly() const { return m_forwardOnly; }
    /// Where a forward-only data set reads its blocks from the next open on; the rows are the
    /// same either way.
    void setReadingThread(QueueThread thread) { m_readingThread = thread; }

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
    /// The current row from 1; 0 when there is none. Once a forward-only data set is past its
    /// last row, the number of rows it read.
    qsizetype recNo() const { return m_rowCount == 0 ? 0 : m_blockStart + m_row + 1; }
    /// Moves to row `recNo` (from 1), kept within the rows.
    void setRecNo(qsizetype recNo);
    qsizetype recordCount() const;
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
    /// The rows of the result this data set shows, when it reads them forward only, read on
    /// `reading`.
    virtual std::unique_ptr<RowStream> openRowStream(QueueThread reading);

private:
    friend class Field;

    /// Rows a forward-only data set reads at a time.
    static constexpr qsizetype kBlockRows = 1000;

    void makeFields(RowTable& table);
    /// Moves a forward-only data set to the next block of rows; false, keeping the current
    /// block, when there is none.
    bool readNextBlock();
    /// Throws the DatabaseError for a move a forward-only data set cannot make.
    void requireBackwardMoves(const QString& move) const;

    /// The row fields read, or -1 when there is none.
    qsizetype currentRow() const { return m_rowCount == 0 ? -1 : m_row; }
    [[noreturn]] static void throwFieldNotFound(const QString& name);

    Query* m_query = nullptr;
    bool m_active = false;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; ///< upper-cased name -> index
    qsizetype m_rowCount = 0;         ///< rows held: every row, or those of the current block
    qsizetype m_row = 0;
    bool m_forwardOnly = false;
    QueueThread m_readingThread = workerWhenSecondCore();
    std::unique_ptr<RowStream> m_stream;
    RowTable m_nextBlock;       ///< storage the next block is read into
    qsizetype m_blockStart = 0; ///< rows before the current block
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace korva
