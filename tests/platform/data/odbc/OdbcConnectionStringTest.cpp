#include "platform/data/odbc/OdbcConnectionString.h"

#include "RowName.h"
#include "platform/core/Errors.h"
#include "platform/data/odbc/OdbcDriver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

struct BuildCase {
    const char* name;
    const char* database;
    const char* user;
    const char* password;
    const char* expected;
};

class OdbcConnectionStringBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(OdbcConnectionStringBuild, AddsTheCredentialsSoNoValueChangesTheAttributes) {
    const BuildCase& row = GetParam();
    const odbc::OdbcConnectionString built =
        odbc::buildConnectionString(QString::fromUtf8(row.database), QString::fromUtf8(row.user),
                                    QString::fromUtf8(row.password), u"Oracle 19 ODBC driver"_s);
    EXPECT_EQ(built.text, QString::fromUtf8(row.expected));
    if (*row.password) {
        EXPECT_TRUE(built.secrets.contains(QString::fromUtf8(row.password)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcConnectionStringBuild,
    ::testing::Values(
        BuildCase{"dsn", "odbc:DSN=planta", "korva", "s3cret", "DSN=planta;UID=korva;PWD={s3cret}"},
        BuildCase{"driver string kept as written",
                  "ODBC:DRIVER={PostgreSQL Unicode};Server=h;Port=5", "", "",
                  "DRIVER={PostgreSQL Unicode};Server=h;Port=5"},
        BuildCase{"host credentials replace the string's", "odbc:DSN=p;uid=old;Pwd={x;y};X=1",
                  "new", "pw", "DSN=p;X=1;UID=new;PWD={pw}"},
        BuildCase{"string's credentials kept without host ones", "odbc:DSN=p;UID=u;PWD=v", "", "",
                  "DSN=p;UID=u;PWD=v"},
        BuildCase{"semicolon and brace in the password", "odbc:DSN=p", "u", "a;b}c{d=e",
                  "DSN=p;UID=u;PWD={a;b}}c{d=e}"},
        BuildCase{"attribute smuggled in the password", "odbc:DSN=p", "u", "x};DSN=other;PWD={y",
                  "DSN=p;UID=u;PWD={x}};DSN=other;PWD={y}"},
        BuildCase{"user name that needs braces", "odbc:DSN=p", "a;b", "", "DSN=p;UID={a;b}"},
        BuildCase{"empty attributes dropped", "odbc:;DSN=p;;", "", "", "DSN=p"},
        BuildCase{"net service name", "PLANTA", "korva", "pw",
                  "DRIVER={Oracle 19 ODBC driver};DBQ=PLANTA;UID=korva;PWD={pw}"},
        BuildCase{"easy connect name", "db.planta:1521/PROD", "", "",
                  "DRIVER={Oracle 19 ODBC driver};DBQ=db.planta:1521/PROD"},
        BuildCase{"connect descriptor with a semicolon", "(DESCRIPTION=(X=a;b))", "", "",
                  "DRIVER={Oracle 19 ODBC driver};DBQ={(DESCRIPTION=(X=a;b))}"}),
    RowName());

TEST(OdbcConnectionStringTest, MalformedTextIsRefusedWithoutQuotingIt) {
    const QString texts[] = {u"odbc:DSN={planta;PWD=hidden"_s, u"odbc:"_s, u"odbc: ; "_s,
                             u"odbc:DSN=p\nPWD=hidden"_s};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        try {
            odbc::buildConnectionString(text, u"u"_s, u"pw"_s, u"Oracle"_s);
            FAIL() << "accepted";
        } catch (const DatabaseError& error) {
            EXPECT_FALSE(error.message().contains(u"hidden"_s)) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(u"planta"_s)) << error.message().toStdString();
        }
    }
    EXPECT_THROW(odbc::buildConnectionString(u"odbc:DSN=p"_s, u"u"_s, u"line\nbreak"_s, {}),
                 DatabaseError);
}

TEST(OdbcConnectionStringTest, AcceptsOdbcStringsAndOracleNamesOnly) {
    const struct {
        const char* database;
        bool accepted;
    } rows[] = {
        {"odbc:DSN=planta", true},
        {"PLANTA", true},
        {"db.planta:1521/PROD", true},
        {"//db.planta:1521/PROD", true},
        {"tcps://db.planta:2484/PROD", true},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521)))", true},
        {"mysql://planta:secret@host/db", false},
        {"sqlite:/tmp/plant.db", false},
        {"postgresql://host/db", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.database);
        EXPECT_EQ(odbc::acceptsDatabase(QString::fromUtf8(row.database)), row.accepted);
    }
}

TEST(OdbcConnectionStringTest, OracleDriverNameIsADeploymentSetting) {
    const QByteArray previous = qgetenv(odbc::oracleDriverVariable);
    qunsetenv(odbc::oracleDriverVariable);
    EXPECT_EQ(odbc::oracleDriverName(), odbc::defaultOracleDriver());
    qputenv(odbc::oracleDriverVariable, "Oracle 23 ODBC driver");
    EXPECT_EQ(odbc::oracleDriverName(), u"Oracle 23 ODBC driver"_s);
    if (previous.isNull())
        qunsetenv(odbc::oracleDriverVariable);
    else
        qputenv(odbc::oracleDriverVariable, previous);
}

} // namespace
} // namespace korva::test
