// The plant's functions and the module's session set-up behave alike on every engine.
#include "PlantEngines.h"
#include "host/connection/ModuleSessionHook.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/Query.h"
#include "session/SessionSetup.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::plantdb::test {
namespace {

/// A seeded database per test and a login connection with the module's session hook (the
/// plant's functions on SQLite, then role, language settings, company) on every open.
class PlantFunctionsTest : public ::testing::TestWithParam<PlantEngine> {
protected:
    void SetUp() override {
        database = GetParam().seed();
        if (!database)
            GTEST_SKIP() << GetParam().name
                         << " is not available: " << GetParam().unavailableReason().toStdString();
        login(connection, u"KORVA_DEMO"_s);
    }

    void login(Connection& target, const QString& user) const {
        database->configureLogin(target, user);
        target.setSessionHook(
            std::make_unique<ModuleSessionHook>([] { return plantRolePassword; }));
    }

    /// Runs `sql` and returns its column V; binds are set by `bind`.
    static QVariant value(Connection& on, const QString& sql,
                          const std::function<void(Query&)>& bind = {}) {
        Query query(on);
        query.setText(sql);
        if (bind)
            bind(query);
        query.open();
        const Field& field = query.fieldByName(u"V"_s);
        return field.isNull() ? QVariant() : field.value();
    }

    /// The date-time of a clock value: a date-time field, or the database text SQLite gives.
    static DateTime clockValue(const QVariant& value) {
        if (value.typeId() == QMetaType::QDateTime)
            return fromQDateTime(value.toDateTime());
        const auto parsed = parseDatabaseDateTime(value.toString().toUtf8());
        return parsed ? *parsed : -1.0;
    }

    const PlantCalls& calls() const { return GetParam().calls; }

    std::unique_ptr<PlantDatabase> database;
    Connection connection;
};

TEST_P(PlantFunctionsTest, SessionSetUpActivatesTheRoleAndTheDefaultCompany) {
    connection.setParam(defaultCompanyParam(), u"2"_s);
    EXPECT_EQ(value(connection, calls().getCompany).toDouble(), 2.0);
    EXPECT_EQ(value(connection,
                    u"SELECT CIDADE AS V FROM KORVA_FIS.EMPRESA"
                    " WHERE CODIGO_EMPRESA = :C"_s,
                    [](Query& q) { q.paramByName(u"C"_s).setAsFloat(2); })
                  .toString(),
              u"BAGÉ"_s);

    Connection wrong;
    database->configureLogin(wrong, u"KORVA_DEMO"_s);
    const QString password = u"K7Q2M9X4B8R1T6W3Z5N0P2L4V8C1E"_s;
    wrong.setSessionHook(std::make_unique<ModuleSessionHook>([&] { return password; }));
    try {
        wrong.open();
        FAIL() << "a wrong role password was taken";
    } catch (const DatabaseError& error) {
        EXPECT_FALSE(error.message().contains(password));
        EXPECT_FALSE(error.statement().contains(password));
    }
    EXPECT_FALSE(wrong.connected());
}

TEST_P(PlantFunctionsTest, CompanyIsKeptPerSessionAndNullClearsIt) {
    Connection other;
    login(other, u"KORVA_DEMO"_s);
    EXPECT_EQ(value(connection, calls().getCompany).toDouble(), 0.0) << "a new session has 0";
    auto setCompany = [&](Connection& on, std::optional<double> code) {
        value(on, calls().setCompany, [&](Query& q) {
            Param& param = q.paramByName(u"CODE"_s);
            param.setAsFloat(code.value_or(0));
            if (!code)
                param.clear();
        });
    };
    setCompany(connection, 12);
    setCompany(other, 7.5);
    EXPECT_EQ(value(connection, calls().getCompany).toDouble(), 12.0);
    EXPECT_EQ(value(other, calls().getCompany).toDouble(), 7.5);
    setCompany(connection, std::nullopt);
    EXPECT_FALSE(value(connection, calls().getCompany).isValid());

    // A new session starts again from its default company.
    other.close();
    EXPECT_EQ(value(other, calls().getCompany).toDouble(), 0.0);
}

TEST_P(PlantFunctionsTest, AccessFollowsTheLoginUser) {
    const struct {
        const char* user;
        std::optional<double> company;
        double allowed;
    } cases[] = {
        {"KORVA_DEMO", 1, 1},  {"KORVA_DEMO", 2, 1},    {"KORVA_DEMO", 3, 0},
        {"KORVA_DEMO", {}, 0}, {"KORVA_AUDITOR", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " company " +
                     (c.company ? std::to_string(*c.company) : "null"));
        Connection session;
        login(session, QString::fromLatin1(c.user));
        const QVariant allowed = value(session, calls().permission, [&](Query& q) {
            q.paramByName(u"CODE"_s).setAsFloat(c.company.value_or(0));
            if (!c.company)
                q.paramByName(u"CODE"_s).clear();
        });
        EXPECT_EQ(allowed.toDouble(), c.allowed);
    }
}

TEST_P(PlantFunctionsTest, ClockIsPinnedPerSessionOrInTheSettings) {
    Connection other;
    login(other, u"KORVA_DEMO"_s);
    const DateTime local = clockValue(value(connection, calls().sysdate));
    EXPECT_LE(std::abs(local - now()) * 86400.0, 5.0) << "the local clock";
    EXPECT_EQ(local, std::floor(local * 86400.0 + 0.5) / 86400.0) << "whole seconds";

    const DateTime pinned = encodeDateTime(2024, 3, 15, 10, 20, 30);
    auto setClock = [&](Connection& on, std::optional<DateTime> clock) {
        value(on, calls().setClock, [&](Query& q) {
            Param& param = q.paramByName(u"CLOCK"_s);
            param.setAsDateTime(clock.value_or(0));
            if (!clock)
                param.clear();
        });
    };
    setClock(connection, pinned);
    EXPECT_EQ(clockValue(value(connection, calls().sysdate)), pinned);
    EXPECT_NE(clockValue(value(other, calls().sysdate)), pinned);

    // A clock in the settings holds for every session that pins none.
    Connection owner;
    database->configureOwner(owner);
    Query pin(owner);
    pin.setText(u"INSERT INTO KORVA.CONFIGURACAO (CHAVE, VALOR)"
                " VALUES ('SYSDATE', '2023-12-31 23:59:59')"_s);
    pin.execSql();
    setClock(connection, std::nullopt);
    const DateTime settings = encodeDateTime(2023, 12, 31, 23, 59, 59);
    EXPECT_EQ(clockValue(value(connection, calls().sysdate)), settings);
    EXPECT_EQ(clockValue(value(other, calls().sysdate)), settings);
}

TEST_P(PlantFunctionsTest, TracedTotalCountsTheLineCompanysSlaughterOfTheDay) {
    Connection owner;
    database->configureOwner(owner);
    auto slaughtered = [&](double company, DateTime day) {
        return value(owner,
                     u"SELECT COUNT(*) AS V FROM KORVA_PEC.REGISTRO_ABATE"
                     " WHERE CODIGO_EMPRESA = :C AND DATA_ABATE = :D"_s,
                     [&](Query& q) {
                         q.paramByName(u"C"_s).setAsFloat(company);
                         q.paramByName(u"D"_s).setAsDateTime(day);
                     })
            .toLongLong();
    };
    const DateTime day = encodeDateTime(2024, 3, 14);
    const qlonglong company1 = slaughtered(1, day);
    const qlonglong company2 = slaughtered(2, day);
    ASSERT_GT(company1, 0);
    ASSERT_NE(company1, company2);

    const struct {
        const char* name;
        std::optional<double> line;
        std::optional<DateTime> day;
        qlonglong expected;
    } cases[] = {
        {"line 1, company 1", 1, day, company1},
        {"line 2, also company 1", 2, day, company1},
        {"line 5, company 2", 5, day, company2},
        {"a time of day matches no slaughter date", 1, day + 8.0 / 24.0, 0},
        {"a day without slaughter", 1, encodeDateTime(2020, 1, 1), 0},
        {"unknown line", 99, day, 0},
        {"null day", 1, {}, 0},
        {"null line", {}, day, 0},
    };
    auto bind = [](Query& q, std::optional<double> line, std::optional<DateTime> when) {
        q.paramByName(u"LINE"_s).setAsFloat(line.value_or(0));
        if (!line)
            q.paramByName(u"LINE"_s).clear();
        q.paramByName(u"DAY"_s).setAsDate(when.value_or(0));
        if (when && *when != dateOf(*when))
            q.paramByName(u"DAY"_s).setAsDateTime(*when);
        if (!when)
            q.paramByName(u"DAY"_s).clear();
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(connection, calls().tracedTotal, [&](Query& q) { bind(q, c.line, c.day); })
                      .toLongLong(),
                  c.expected)
            << c.name;
    }

    // Every row of one statement gets the count of its arguments, also when the statement
    // before asked for another day.
    const QString perRow = u"SELECT MIN(V) AS LO, MAX(V) AS V FROM ("_s + calls().tracedTotal +
                           u" FROM KORVA_PEC.PESAGEM_DESOSSA) T"_s;
    for (const auto& [line, when, expected] :
         {std::tuple{1.0, day, company1}, std::tuple{5.0, day, company2},
          std::tuple{1.0, day + 1, slaughtered(1, day + 1)}}) {
        Query query(connection);
        query.setText(perRow);
        bind(query, line, when);
        query.open();
        EXPECT_EQ(query.fieldByName(u"LO"_s).asInteger(), expected);
        EXPECT_EQ(query.fieldByName(u"V"_s).asInteger(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantFunctionsTest, ::testing::ValuesIn(plantEngines()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace korva::plantdb::test
