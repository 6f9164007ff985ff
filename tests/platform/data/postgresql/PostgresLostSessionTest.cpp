// Sessions the server ends: found before the next statement, or failing the statement they end,
// and opened again with the session hook on the next use; through libpq and through psqlODBC.
#include "DriverExpectations.h"
#include "ScratchDatabaseOrSkip.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace korva::test {
namespace {

/// Counts the sessions it prepares.
class CountingHook final : public SessionHook {
public:
    explicit CountingHook(int& opens)
        : m_opens(opens) {}
    void sessionOpened(Connection&) override { ++m_opens; }

private:
    int& m_opens;
};

class PostgresLostSessionTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        database = scratchDatabaseOrSkip(connection);
        if (!database)
            return;
        if (GetParam())
            connectThroughOdbc(connection, database->superuserUriOfDatabase());
        connection.setSessionHook(std::make_unique<CountingHook>(opens));
        admin.setDatabase(database->superuserUriOfDatabase());
    }

    qint64 backend() {
        Query query(connection);
        query.setText(u"SELECT pg_backend_pid() AS PID"_s);
        query.open();
        return query.fieldByName(u"pid"_s).asInteger();
    }

    /// Ends the server process of a session, as a restart or an administrator does, and
    /// waits until it is gone.
    static void terminate(Connection& admin, qint64 pid) {
        Query query(admin);
        query.setText(u"SELECT pg_terminate_backend(CAST(:PID AS integer)) AS DONE"_s);
        query.paramByName(u"PID"_s).setAsInteger(pid);
        query.open();
        ASSERT_EQ(query.fieldByName(u"done"_s).asInteger(), 1);
        query.setText(u"SELECT count(*) AS N FROM pg_stat_activity WHERE pid = :PID"_s);
        for (int attempt = 0; attempt < 100; ++attempt) {
            query.paramByName(u"PID"_s).setAsInteger(pid);
            query.open();
            if (query.fieldByName(u"n"_s).asInteger() == 0)
                return;
            std::this_thread::sleep_for(20ms);
        }
        FAIL() << "the server process " << pid << " did not end";
    }

    std::unique_ptr<PostgresScratchDatabase> database;
    Connection connection;
    Connection admin;
    int opens = 0;
};

TEST_P(PostgresLostSessionTest, SessionEndedWhileIdleIsOpenedAgainForTheNextUse) {
    const qint64 first = backend();
    ASSERT_EQ(opens, 1);
    terminate(admin, first);
    if (GetParam()) {
        // psqlODBC learns of the loss only from a failed call, with the server's last words.
        expectDatabaseError([&] { backend(); }, u"terminating connection"_s, {},
                            {database->ownerPassword()});
    }
    const qint64 second = backend();
    EXPECT_NE(second, first);
    EXPECT_EQ(opens, 2) << "the new session was prepared by the session hook";
}

TEST_P(PostgresLostSessionTest, SessionEndedMidStatementFailsItWithTheServersWords) {
    const qint64 pid = backend();
    std::thread killer([&] {
        std::this_thread::sleep_for(300ms);
        Connection other;
        other.setDatabase(database->superuserUriOfDatabase());
        terminate(other, pid);
    });
    const QString message = expectDatabaseError(
        [&] {
            Query query(connection);
            query.setText(u"SELECT pg_sleep(10) AS SLEPT"_s);
            query.open();
        },
        u"terminat"_s, {}, {database->ownerPassword()});
    killer.join();
    EXPECT_FALSE(message.isEmpty()) << "a lost session is an error, never an empty result";
    // The statement is not repeated; the next one runs on a new session.
    EXPECT_NE(backend(), pid);
    EXPECT_EQ(opens, 2);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PostgresLostSessionTest, testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "odbc" : "libpq"; });

} // namespace
} // namespace korva::test
