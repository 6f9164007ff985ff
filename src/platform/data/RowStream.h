// The rows of one running statement, read a block at a time.
#pragma once

#include "platform/core/OrderedWorkQueue.h"
#include "platform/data/RowTable.h"

#include <QString>

#include <atomic>
#include <memory>

namespace korva {

class Connection;
class DriverStatement;
class ResultReader;

/// Keeps an executed statement open on its connection and reads its rows on demand, so that a
/// consumer that reads every row once, in order, holds one block at a time. The statement is
/// freed after its last row, by release(), and when the connection closes or loses its session
/// (a read after that throws DatabaseError). Each block gets the connection's whole statement
/// time limit, counted from the start of its read; a cancel request made between blocks stops
/// the next one.
///
/// Read on a worker thread, the next block is read and converted while the consumer uses the
/// one it has, in the connection's worker turns (see ConnectionTurns): the rows, and the errors
/// they raise, are those of the caller's thread. The worker tells no watcher: the consumer does,
/// while it waits for a block. It is joined by release(), so also when the stream is left early.
class RowStream {
public:
    /// Made by Query::openStream() with the statement just executed on `connection`; `reading`
    /// says where the blocks are read.
    RowStream(Connection& connection, std::unique_ptr<DriverStatement> statement, QString sql,
              QueueThread reading);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    /// An empty block with the result's columns, for readBlock().
    RowTable emptyBlock() const;
    /// Replaces the rows of `block` with up to `maxRows` next rows, reusing its storage; returns
    /// how many were read (0 once every row was). A statement that fails here is freed, and a
    /// session it lost is dropped, as for a statement run at once. On a worker, not while the
    /// caller's thread runs a statement on the connection (from a watcher): that throws
    /// DatabaseError and leaves the stream as it was.
    qsizetype readBlock(RowTable& block, qsizetype maxRows);
    /// The block's columns with the driver's type for a column that has had only nulls.
    std::vector<ColumnDescription> shownColumns(const RowTable& block) const;

    /// Joins the worker and frees the statement; the rows not read are dropped.
    void release() noexcept;
    /// Frees the statement of a connection that is being destroyed.
    void detach() noexcept;

private:
    /// A block being read: the storage the consumer gave, and what came of it.
    struct Block {
        RowTable table;
        qsizetype maxRows = 0;
        bool last = false; ///< the statement has no rows after these
    };

    /// Reads the next block into `block`: on the worker in its turn, or on the caller's thread.
    void fill(Block& block);
    void readRows(Block& block);

    Connection* m_connection;
    std::unique_ptr<DriverStatement> m_statement;
    std::unique_ptr<ResultReader> m_reader;
    QString m_sql;

    // Read by fill() alone, one block after the other.
    /// The columns as the blocks read so far typed them, for the next block.
    std::vector<ColumnDescription> m_columns;
    bool m_readEnd = false; ///< past the last row, or failed: nothing more is read

    std::atomic<bool> m_stop{false}; ///< asks the worker to end its block now
    std::unique_ptr<OrderedWorkQueue<Block>> m_blocks;
    bool m_readsAhead = false;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace korva
