// What a run records about itself keeps no database password.
#include "reports/mapeamento_desossa/ReportRunInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

struct DatabaseCase {
    const char* name;
    const char* uri;
    const char* shown;
};

void PrintTo(const DatabaseCase& value, std::ostream* out) {
    *out << value.name;
}

class DatabaseWithoutPasswordTest : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseWithoutPasswordTest, DropsOnlyThePassword) {
    EXPECT_EQ(databaseWithoutPassword(QString::fromUtf8(GetParam().uri)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Uris, DatabaseWithoutPasswordTest,
    ::testing::Values(
        DatabaseCase{"PostgresUserInfo", "postgresql://korva:s3cret@db.example:5433/plant",
                     "postgresql://korva@db.example:5433/plant"},
        DatabaseCase{"PostgresQueryParameter",
                     "postgresql://db.example/plant?user=korva&password=s3cret&sslmode=require",
                     "postgresql://korva@db.example/plant?sslmode=require"},
        DatabaseCase{"PostgresPasswordWithUrlDelimiters",
                     "postgresql://korva:s#3?c%25r%40et@db.example/plant",
                     "postgresql://korva@db.example/plant"},
        DatabaseCase{"OdbcPassword", "odbc:DSN=plant;UID=korva;PWD=s3cret;Timeout=5",
                     "odbc:DSN=plant;UID=korva;Timeout=5"},
        DatabaseCase{"OdbcBracedPassword", "odbc:DRIVER={Oracle};pwd={s3c;ret};UID=korva",
                     "odbc:DRIVER={Oracle};UID=korva"},
        DatabaseCase{"SqlitePath", "sqlite:/var/lib/korva/plant.db",
                     "sqlite:/var/lib/korva/plant.db"},
        DatabaseCase{"OracleServiceName", "PLANTPROD", "PLANTPROD"},
        DatabaseCase{"OracleUserAndPassword", "korva/s3c@ret@PLANTPROD", "korva@PLANTPROD"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace

} // namespace korva
