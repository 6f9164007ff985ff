/*
 * Runs the three query helpers, LoadCompanyLogo, ReportFieldLookup and ServerNow, first on a
 * SQLite plant database and then on a PostgreSQL one. The fixtures point a connection at the
 * seeded database. The tests put the session or the rows into a known state through that
 * connection and call the helper on the same one, because the helpers take the company and the
 * clock from the database rather than as arguments. The PostgreSQL fixture must also activate the
 * plant role before anything reads a table, and it skips its test when no server runs.
 */
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "platform/core/Errors.h"
#include "platform/core/PrintQString.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "query/LoadCompanyLogo.h"
#include "query/ReportFieldLookup.h"
#include "query/ServerNow.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

class QueryHelpersTest : public testing::Test {
protected:
    void SetUp() override { m_database.configure(m_connection); }

    // The company is state of the database session, so it has to be set on the very connection
    // that the helper uses afterwards.
    void setCompany(int code) {
        execute(m_connection, QStringLiteral("SELECT KORVA_PKG_KORVA_SET_EMPRESA(%1)").arg(code));
    }
    void setLogo(int company, const QByteArray& bytes) {
        Query update(m_connection);
        update.setText(QStringLiteral(
            "UPDATE main.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = :EMPRESA"));
        // Binding keeps the image bytes out of the SQL text, where they would need escaping.
        update.paramByName(QStringLiteral("LOGO")).setAsBytes(bytes);
        update.paramByName(QStringLiteral("EMPRESA")).setAsInteger(company);
        update.execSql();
    }
    /// A family of the seeded database: its code and traceability reference.
    std::pair<qint64, qint64> someFamily() {
        // The first row is read without an end check, so the seed must keep a family of reference
        // 2.
        Query query(m_connection);
        query.setText(QStringLiteral("SELECT CODIGO_FAMILIA, REFERENCIA_RASTREABILIDADE FROM "
                                     "main.FAMILIA WHERE REFERENCIA_RASTREABILIDADE = 2"));
        query.open();
        return {query.field(0).asInteger(), query.field(1).asInteger()};
    }
    // The code is a QVariant so that tests can pass a number or its text; an empty condition
    // leaves the code as the only filter.
    std::optional<QString> lookUpFamily(const QVariant& code, const QString& condition = {}) {
        return ReportFieldLookup(m_connection, QStringLiteral("korva_pcp.familia"),
                                 QStringLiteral("referencia_rastreabilidade"),
                                 QStringLiteral("codigo_familia"), condition, code);
    }

    // Members are destroyed in reverse order, so the connection goes before the database it points
    // at.
    PlantTestDatabase m_database;
    Connection m_connection;
};

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole picture once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(QueryHelpersTest, LoadCompanyLogoGivesTheBitmapOfTheSessionsCompanyOrNothing) {
    // Company 2 gets a valid PNG, so its case fails on the format and not on damaged data.
    setLogo(2, pngBytes());
    const struct {
        const char* name;
        int company;
        bool picture;
    } cases[] = {
        {"bitmap logo", 1, true},
        {"null logo", 3, false},
        {"no company row", 99, false},
        {"logo in another format", 2, false},
    };
    for (const auto& c : cases) {
        setCompany(c.company);
        const std::optional<QImage> logo = LoadCompanyLogo(m_connection);
        EXPECT_EQ(logo.has_value(), c.picture) << c.name;
        if (logo) {
            EXPECT_EQ(logo->size(), QSize(120, 60)) << c.name;
        }
    }
}

TEST_F(QueryHelpersTest, LoadCompanyLogoSwallowsAConnectionThatCannotOpen) {
    // The test creates no file under this name. An exception escaping the helper would fail the
    // test, so an empty result means the error was caught inside.
    m_connection.setDatabase(QStringLiteral("sqlite:") + m_database.path() +
                             QStringLiteral(".missing"));
    EXPECT_FALSE(LoadCompanyLogo(m_connection).has_value());
}

TEST_F(QueryHelpersTest, ReportFieldLookupGivesTheFieldAsTextNullForNoRowEmptyForNull) {
    const auto [code, reference] = someFamily();
    // someFamily picks reference 2, so the expected text is "2", whether the code arrives as a
    // number or as a string.
    EXPECT_EQ(lookUpFamily(code), QString::number(reference));
    EXPECT_EQ(lookUpFamily(QStringLiteral("%1").arg(code)), QString::number(reference));
    EXPECT_EQ(lookUpFamily(999999), std::nullopt);
    // The row with this code exists, but the added condition rules it out, which counts as no row.
    EXPECT_EQ(lookUpFamily(code, QStringLiteral("codigo_empresa = -1")), std::nullopt);
    EXPECT_EQ(lookUpFamily(code, QStringLiteral("1 = 1 OR 1 = 0")), QString::number(reference));

    execute(m_connection,
            QStringLiteral("UPDATE main.FAMILIA SET REFERENCIA_RASTREABILIDADE = NULL "
                           "WHERE CODIGO_FAMILIA = %1")
                .arg(code));
    // The optional must hold an empty text here. A nullopt would compare unequal, which keeps a
    // null field apart from a missing row.
    EXPECT_EQ(lookUpFamily(code), QString());
}

TEST_F(QueryHelpersTest, ReportFieldLookupWritesTheConditionAsOneLineAndPassesErrorsOn) {
    try {
        lookUpFamily(1, QStringLiteral("no_such_column = 1"));
        // Reached only when the lookup does not throw.
        FAIL() << "the database accepted an unknown column";
    } catch (const DatabaseError& error) {
        // The statement is compared verbatim, line break included. The code is bound as :1, and
        // the parentheses keep an OR inside the condition from reaching past the code filter.
        EXPECT_EQ(error.statement(),
                  QStringLiteral("SELECT referencia_rastreabilidade FROM korva_pcp.familia "
                                 "WHERE codigo_familia = :1\nAND (no_such_column = 1)"));
    }
}

TEST_F(QueryHelpersTest, ServerNowReadsTheServersClock) {
    // This row stands in for the clock, so the expected time is fixed; OR REPLACE also covers a
    // row that already has the key.
    execute(m_connection, QStringLiteral("INSERT OR REPLACE INTO main.CONFIGURACAO (CHAVE, VALOR) "
                                         "VALUES ('SYSDATE', '2024-03-08 14:30:15')"));
    EXPECT_DOUBLE_EQ(ServerNow(m_connection), encodeDateTime(2024, 3, 8, 14, 30, 15));

    m_connection.setDatabase(QStringLiteral("sqlite:") + m_database.path() +
                             QStringLiteral(".missing"));
    // Unlike LoadCompanyLogo, ServerNow lets the failure to open reach its caller.
    EXPECT_THROW(ServerNow(m_connection), DatabaseError);
}

class QueryHelpersPostgresTest : public testing::Test {
protected:
    void SetUp() override {
        QString whyNot;
        m_database = PostgresPlantTestDatabase::make(whyNot);
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the null pointer
        // is not dereferenced.
        if (!m_database)
            GTEST_SKIP() << whyNot.toStdString();
        m_database->configure(m_connection);
        // The login role reaches the plant tables only through the role.
        Query role(m_connection);
        role.setText(QStringLiteral("SELECT korva.set_role('KORVA_USER', CAST(:P AS text))"));
        role.paramByName(QStringLiteral("P")).setAsString(testRolePassword());
        role.execSql();
    }
    void setCompany(int code) {
        execute(m_connection, QStringLiteral("SELECT korva.pkg_korva_set_empresa(%1)").arg(code));
    }

    // Declared before the connection so that it is destroyed after it: PostgreSQL refuses to drop
    // a database while a session is still connected.
    std::unique_ptr<PostgresPlantTestDatabase> m_database;
    Connection m_connection;
};

TEST_F(QueryHelpersPostgresTest, TheHelpersReadThePlantDatabase) {
    setCompany(1);
    const std::optional<QImage> logo = LoadCompanyLogo(m_connection);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(120, 60));
    setCompany(3);
    EXPECT_FALSE(LoadCompanyLogo(m_connection).has_value());

    Query family(m_connection);
    // Whichever family LIMIT 1 picks, its reference is 3, so the lookup by its code must give "3".
    family.setText(QStringLiteral("SELECT codigo_familia FROM korva_pcp.familia "
                                  "WHERE referencia_rastreabilidade = 3 LIMIT 1"));
    family.open();
    EXPECT_EQ(ReportFieldLookup(m_connection, QStringLiteral("korva_pcp.familia"),
                                QStringLiteral("referencia_rastreabilidade"),
                                QStringLiteral("codigo_familia"), {}, family.field(0).asInteger()),
              QStringLiteral("3"));

    // Sets the clock through a function, where the SQLite test writes a configuration row.
    execute(m_connection, QStringLiteral("SELECT korva.set_clock('2024-03-08 14:30:15')"));
    EXPECT_DOUBLE_EQ(ServerNow(m_connection), encodeDateTime(2024, 3, 8, 14, 30, 15));
}

} // namespace
