// Connecting to a PostgreSQL server that never answers: the caller's thread goes on (the
// watcher is told), a cancel ends the attempt at once, and the time limit ends it with a message.
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/StatementControl.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// A loopback port that takes connections and never says a word: the system completes the
/// handshake, nobody reads the start-up message.
class SilentServer {
public:
    SilentServer() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(m_socket, 4) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// Counts its calls and asks to cancel from the call that comes after `cancelAfterMs`.
class CancellingWatcher final : public StatementWatcher {
public:
    explicit CancellingWatcher(qint64 cancelAfterMs)
        : m_cancelAfterMs(cancelAfterMs) {
        m_clock.start();
    }
    bool statementRunning() override {
        ++calls;
        return m_clock.elapsed() >= m_cancelAfterMs;
    }
    int calls = 0;

private:
    qint64 m_cancelAfterMs;
    QElapsedTimer m_clock;
};

TEST(PostgresConnectWaitTest, ACancelEndsAConnectionThatDoesNotCome) {
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    Connection connection;
    connection.setDatabase(u"postgresql://korva@127.0.0.1:%1/plant"_s.arg(server.port()));
    CancellingWatcher watcher(300);
    const ScopedStatementWatcher watching(connection.statementControl(), watcher);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(connection.open(), StatementCancelled);
    // Within a second; the bound leaves room for a busy test machine.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_GE(watcher.calls, 3) << "the thread went on while the connection was made";
    EXPECT_FALSE(connection.connected());
}

TEST(PostgresConnectWaitTest, TheUrisConnectTimeoutEndsTheWaitWithAMessage) {
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    Connection connection;
    connection.setDatabase(
        u"postgresql://korva@127.0.0.1:%1/plant?connect_timeout=2"_s.arg(server.port()));
    QElapsedTimer clock;
    clock.start();
    try {
        connection.open();
        ADD_FAILURE() << "a server that never answers was connected to";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), u"The PostgreSQL server did not answer within 2 seconds"_s);
        EXPECT_EQ(error.sqlState(), u"08001"_s);
    }
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_FALSE(connection.connected());
}

} // namespace
} // namespace korva
