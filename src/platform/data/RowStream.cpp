// Reading a statement's rows block by block while it stays open.
#include "platform/data/RowStream.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Driver.h"
#include "platform/data/ResultReader.h"

namespace korva {

RowStream::RowStream(Connection& connection, std::unique_ptr<DriverStatement> statement,
                     QString sql)
    : m_connection(&connection)
    , m_statement(std::move(statement))
    , m_reader(std::make_unique<ResultReader>(*m_statement, connection.typeMapRules()))
    , m_sql(std::move(sql)) {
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
    m_reader->clear(block);
    StatementControl& control = m_connection->statementControl();
    // The time between two blocks is the consumer's, not the statement's.
    control.restartClock();
    try {
        // A cancel request made meanwhile stops the statement here, whatever the driver holds.
        if (const StatementControl::Stop stop = control.check();
            stop != StatementControl::Stop::None)
            control.raise(stop, m_sql);
        if (!m_reader->read(block, maxRows)) {
            m_finished = true;
            release();
        }
        return block.rowCount;
    } catch (const DatabaseError& error) {
        release();
        m_connection->failStatement(error, m_sql);
    } catch (...) {
        release();
        throw;
    }
}

std::vector<ColumnDescription> RowStream::shownColumns(const RowTable& block) const {
    return m_reader->shownColumns(block);
}

void RowStream::release() noexcept {
    // The reader reads the statement only in read(), which is not called again.
    m_statement.reset();
}

void RowStream::detach() noexcept {
    release();
    m_connection = nullptr;
}

} // namespace korva
