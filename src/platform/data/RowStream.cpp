// Reading a statement's rows block by block while it stays open, on a worker or on demand.
#include "platform/data/RowStream.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Driver.h"
#include "platform/data/ResultReader.h"

namespace korva {

RowStream::RowStream(Connection& connection, std::unique_ptr<DriverStatement> statement,
                     QString sql, QueueThread reading)
    : m_connection(&connection)
    , m_statement(std::move(statement))
    , m_reader(std::make_unique<ResultReader>(*m_statement, connection.typeMapRules()))
    , m_sql(std::move(sql))
    , m_columns(m_reader->emptyTable().columns)
    , m_blocks(std::make_unique<OrderedWorkQueue<Block>>(reading,
                                                         [this](Block& block) { fill(block); })) {
    // Known before the first block is asked for, which is when the worker first reads it.
    m_readsAhead = m_blocks->hasWorker();
    connection.streamOpened(*this);
}

RowStream::~RowStream() {
    release();
    if (m_connection)
        m_connection->streamClosed(*this);
}

RowTable RowStream::emptyBlock() const {
    return m_reader->emptyTable();
}

qsizetype RowStream::readBlock(RowTable& block, qsizetype maxRows) {
    if (m_finished)
        return 0;
    if (!m_statement)
        throw DatabaseError(QStringLiteral("The connection was closed while the statement's rows "
                                           "were being read"),
                            {}, m_sql);
    // The worker would wait for that statement to end, and the statement for the worker.
    if (m_readsAhead && m_connection->turns().callerHasTurn())
        throw DatabaseError(QStringLiteral("The statement's rows cannot be read while another "
                                           "statement runs on the same connection"),
                            {}, m_sql);
    StatementControl& control = m_connection->statementControl();
    try {
        // The first two blocks are asked for at once: from then on the worker reads the block
        // after the one the consumer uses.
        if (!m_started && m_readsAhead)
            m_blocks->push({emptyBlock(), maxRows});
        m_started = true;
        m_blocks->push({std::move(block), maxRows});
        // The consumer's thread tells the watcher while it waits.
        Block next =
            m_blocks->takeFront(StatementControl::checkInterval, [&control] { control.watch(); });
        // A cancel request made while the block was read ahead stops it, as it stops a block
        // read now.
        if (m_readsAhead && control.watch())
            throw StatementCancelled();
        block = std::move(next.table);
        if (next.last) {
            m_finished = true;
            release();
        }
        return block.rowCount;
    } catch (const DatabaseError& error) {
        release();
        const CallerTurn turn(m_connection->turns(), &control);
        m_connection->failStatement(error, m_sql);
    } catch (...) {
        release();
        throw;
    }
}

void RowStream::fill(Block& block) {
    block.table.columns = m_columns;
    m_reader->clear(block.table);
    if (m_readEnd) {
        block.last = true;
        return;
    }
    // Until this block is read whole: after a failure nothing more is read.
    m_readEnd = true;
    if (m_readsAhead) {
        const WorkerTurn turn(m_connection->turns(), m_stop);
        // The stream is being released: the block is dropped unread.
        if (!turn.taken())
            return;
        const StatementControl::ReadAhead readAhead(m_connection->statementControl(), m_stop);
        readRows(block);
    } else {
        const CallerTurn turn(m_connection->turns(), &m_connection->statementControl());
        readRows(block);
    }
    m_columns = block.table.columns;
    m_readEnd = block.last;
}

void RowStream::readRows(Block& block) {
    StatementControl& control = m_connection->statementControl();
    // The time between two blocks is the consumer's, not the statement's.
    control.restartClock();
    // A cancel request made meanwhile stops the statement here, whatever the driver holds.
    if (const StatementControl::Stop stop = control.check(); stop != StatementControl::Stop::None)
        control.raise(stop, m_sql);
    block.last = !m_reader->read(block.table, block.maxRows);
}

std::vector<ColumnDescription> RowStream::shownColumns(const RowTable& block) const {
    return m_reader->shownColumns(block);
}

void RowStream::release() noexcept {
    if (m_blocks) {
        // A worker that reads ends its block at its next check; one that waits for its turn
        // gives up.
        m_stop.store(true, std::memory_order_relaxed);
        m_connection->turns().wake();
        m_blocks.reset();
    }
    if (m_statement) {
        // Freeing a statement may talk to the server (PostgreSQL stops one left early).
        const CallerTurn turn(m_connection->turns(), nullptr);
        m_statement.reset();
    }
}

void RowStream::detach() noexcept {
    release();
    m_connection = nullptr;
}

} // namespace korva
