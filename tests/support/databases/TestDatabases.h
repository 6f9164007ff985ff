// The databases the data-layer tests run against: SQLite always, other servers when the test
// environment names one.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace korva::test {

/// A fresh, empty database for one test, and how its dialect writes the column types the
/// tests need.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    /// Points the connection at this database (URI and credentials); leaves it closed.
    virtual void configure(Connection& connection) const = 0;
    virtual Dialect dialect() const = 0;
    /// A decimal column: NUMBER(p,s) in SQLite, numeric(p,s) in PostgreSQL.
    virtual QString decimalType(int precision, int scale) const = 0;
    virtual QString dateTimeType() const = 0;
    virtual QString textType(int length) const = 0;
};

struct TestDatabaseTarget {
    const char* name;
    /// A fresh database, or nullptr when this server is not available (the test is skipped).
    std::function<std::unique_ptr<TestDatabase>()> make;
    /// Why make() found no server, for the skip message.
    std::function<QString()> unavailableReason = [] { return QString(); };
};

/// Every target; a server that the environment does not name is listed and skipped.
std::vector<TestDatabaseTarget> testDatabaseTargets();

inline std::ostream& operator<<(std::ostream& out, const TestDatabaseTarget& target) {
    return out << target.name;
}

/// Base of the tests that run on every target: `connection` points at a fresh database.
class DatabaseTest : public ::testing::TestWithParam<TestDatabaseTarget> {
protected:
    void SetUp() override;
    /// Runs one statement for its effect.
    void exec(const QString& sql);

    std::unique_ptr<TestDatabase> database;
    Connection connection;
};

} // namespace korva::test
