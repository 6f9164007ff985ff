// The rows of one running statement, read a block at a time.
#pragma once

#include "platform/data/RowTable.h"

#include <QString>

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
class RowStream {
public:
    /// Made by Query::openStream() with the statement just executed on `connection`.
    RowStream(Connection& connection, std::unique_ptr<DriverStatement> statement, QString sql);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    /// An empty block with the result's columns, for readBlock().
    RowTable emptyBlock() const;
    /// Replaces the rows of `block` with up to `maxRows` next rows, keeping its storage; returns
    /// how many were read (0 once every row was). A statement that fails here is freed, and a
    /// session it lost is dropped, as for a statement run at once.
    qsizetype readBlock(RowTable& block, qsizetype maxRows);
    /// The block's columns with the driver's type for a column that has had only nulls.
    std::vector<ColumnDescription> shownColumns(const RowTable& block) const;

    /// Frees the statement; the rows not read are dropped.
    void release() noexcept;
    /// Frees the statement of a connection that is being destroyed.
    void detach() noexcept;

private:
    Connection* m_connection;
    std::unique_ptr<DriverStatement> m_statement;
    std::unique_ptr<ResultReader> m_reader;
    QString m_sql;
    bool m_finished = false;
};

} // namespace korva
