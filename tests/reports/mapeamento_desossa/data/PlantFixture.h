// Small hand-made plant databases for the report's data tests, on every engine available.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/data/Connection.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korva {
class DataSet;
}

namespace korva::test {

/// A moment of the month the fixtures' plant works in, March 2024.
inline DateTime march(int day, int hour = 0, int minute = 0, int second = 0) {
    return encodeDateTime(2024, 3, day, hour, minute, second);
}

/// A fresh plant schema with no rows and a connection that opens plant sessions on it, with
/// company 1 as the session's company.
class PlantFixtureDatabase {
public:
    virtual ~PlantFixtureDatabase() = default;
    Connection& connection() { return m_connection; }
    /// Runs one statement for its effect.
    void exec(const QString& sql);
    /// Inserts the rows every test starts from (listed in PlantFixture.cpp).
    void insertBaseRows();
    /// The user name the plant's access check compares with KORVA.USUARIO_EMPRESA.
    virtual QString accessUser() const = 0;

protected:
    Connection m_connection;
};

struct PlantFixtureTarget {
    const char* name;
    /// A fresh database, or nullptr when the engine is not available here.
    std::function<std::unique_ptr<PlantFixtureDatabase>()> make;
    std::function<QString()> unavailableReason;
};

inline std::ostream& operator<<(std::ostream& out, const PlantFixtureTarget& target) {
    return out << target.name;
}

/// SQLite always; PostgreSQL on the server the test script starts, through libpq and through
/// ODBC.
std::vector<PlantFixtureTarget> plantFixtureTargets();

/// The engine's name as the name of a parameterised case.
inline std::string targetName(const ::testing::TestParamInfo<PlantFixtureTarget>& target) {
    return target.param.name;
}

/// Tests that run on each engine with the base rows inserted; skipped where the engine is
/// not available.
class PlantFixtureTest : public ::testing::TestWithParam<PlantFixtureTarget> {
protected:
    void SetUp() override;
    std::unique_ptr<PlantFixtureDatabase> database;
};

/// The rows of an open data set, one text per row: the named columns joined by "|", null as
/// "-", date-times as ISO dates (with the time when it is not midnight), numbers plain.
QStringList rowTexts(DataSet& dataSet, const QStringList& columns);

} // namespace korva::test
