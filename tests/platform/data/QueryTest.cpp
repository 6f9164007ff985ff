#include "platform/data/Query.h"

#include "RowName.h"
#include "TestDatabases.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

TEST(QueryTextTest, SplitsLinesAtEveryKindOfBreak) {
    Connection connection;
    Query query(connection);
    query.setText(u"SELECT A\r\n  FROM T\rWHERE A = :A\nORDER BY A\r\n"_s);
    EXPECT_EQ(query.sql(),
              (QStringList{u"SELECT A"_s, u"  FROM T"_s, u"WHERE A = :A"_s, u"ORDER BY A"_s}));
    EXPECT_EQ(query.text(), u"SELECT A\r\n  FROM T\r\nWHERE A = :A\r\nORDER BY A\r\n"_s);
    query.setText(QString());
    EXPECT_TRUE(query.sql().isEmpty());
}

TEST(QueryTextTest, ValuesOfRemainingNamesSurviveANewText) {
    Connection connection;
    Query query(connection);
    query.setSql({u"SELECT * FROM T WHERE A = :A AND B = :B"_s});
    Param& a = query.paramByName(u"a"_s);
    a.setAsFloat(1.5);
    query.paramByName(u"B"_s).setAsInteger(2);

    query.setSql({u"SELECT * FROM T"_s, u"WHERE C = :C AND A = :a"_s});
    ASSERT_EQ(query.params().count(), 2);
    EXPECT_EQ(query.params().at(0).name(), u"C"_s);
    EXPECT_FALSE(query.params().at(0).isAssigned());
    EXPECT_EQ(&query.paramByName(u"A"_s), &a);
    EXPECT_EQ(a.type(), ParamType::Float);
    EXPECT_EQ(a.asFloat(), 1.5);
    try {
        query.paramByName(u"B"_s);
        FAIL() << "B is still a parameter";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), u"Parameter 'B' not found"_s);
    }
}

class QueryDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        exec(u"CREATE TABLE MOV (ID %1, PESO %2, DATA %3, NOME %4)"_s.arg(
            database->decimalType(8, 0), database->decimalType(10, 2), database->dateTimeType(),
            database->textType(20)));
    }
};

TEST_P(QueryDatabaseTest, TypedParametersRoundTrip) {
    const DateTime when = encodeDateTime(2024, 3, 15, 10, 20, 30);
    Query insert(connection);
    insert.setText(u"INSERT INTO MOV (ID, PESO, DATA, NOME) VALUES (:ID, :PESO, :DATA, :NOME)"_s);
    insert.paramByName(u"ID"_s).setAsInteger(1);
    insert.paramByName(u"PESO"_s).setAsFloat(12.25);
    insert.paramByName(u"DATA"_s).setAsDateTime(when);
    insert.paramByName(u"NOME"_s).setAsString(u"Dianteiro ç"_s);
    insert.execSql();
    insert.paramByName(u"ID"_s).setValue(QVariant(2));
    insert.paramByName(u"PESO"_s).clear();
    insert.paramByName(u"DATA"_s).setAsDate(when);
    insert.paramByName(u"NOME"_s).clear();
    insert.execSql();

    Query select(connection);
    select.setText(u"SELECT * FROM MOV WHERE ID >= :ID OR ID = :id ORDER BY ID"_s);
    select.paramByName(u"ID"_s).setAsInteger(1);
    select.open();
    ASSERT_EQ(select.recordCount(), 2);
    EXPECT_EQ(select.fieldByName(u"ID"_s).asInteger(), 1);
    EXPECT_EQ(select.fieldByName(u"PESO"_s).asFloat(), 12.25);
    EXPECT_EQ(select.fieldByName(u"DATA"_s).asDateTime(), when);
    EXPECT_EQ(select.fieldByName(u"NOME"_s).asString(), u"Dianteiro ç"_s);
    select.next();
    EXPECT_TRUE(select.fieldByName(u"PESO"_s).isNull());
    EXPECT_EQ(select.fieldByName(u"DATA"_s).asDateTime(), encodeDateTime(2024, 3, 15));
    EXPECT_TRUE(select.fieldByName(u"NOME"_s).isNull());
}

TEST_P(QueryDatabaseTest, ParameterWithoutValueIsAnError) {
    Query query(connection);
    query.setText(u"SELECT * FROM MOV WHERE ID = :ID"_s);
    try {
        query.open();
        FAIL() << "ran without a value";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), u"Parameter 'ID' has no value"_s);
    }
}

TEST_P(QueryDatabaseTest, ResultColumnsFollowTheMapRules) {
    exec(u"CREATE TABLE TIPOS (P2 %1, P4 %2, P8 %3, P9 %4, P10S2 %5, D %6, T %7)"_s.arg(
        database->decimalType(2, 0), database->decimalType(4, 0), database->decimalType(8, 0),
        database->decimalType(9, 0), database->decimalType(10, 2), database->dateTimeType(),
        database->textType(10)));
    exec(u"INSERT INTO TIPOS VALUES (-12, 1234, 12345678, 123456789, 1234.5, "
         "'2024-03-15 10:20:30', 'abc')"_s);
    moduleFormatSettings() = FormatSettings::brazilian();

    Query query(connection);
    query.setText(u"SELECT * FROM TIPOS"_s);
    query.open();
    const struct {
        const char* field;
        DataType type;
        const char* text;
    } expected[] = {
        {"P2", DataType::SByte, "-12"},
        {"P4", DataType::Int16, "1234"},
        {"P8", DataType::Int32, "12345678"},
        {"P9", DataType::BCD, "123456789"},
        {"P10S2", DataType::Double, "1234,5"},
        {"D", DataType::DateTimeStamp, "15/03/2024 10:20:30"},
        {"T", DataType::String, "abc"},
    };
    ASSERT_EQ(query.fieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].field);
        const Field& field = query.field(i);
        // PostgreSQL folds unquoted names to lower case, SQLite keeps them as written.
        EXPECT_EQ(field.name().toUpper(), QString::fromLatin1(expected[i].field));
        EXPECT_EQ(dataTypeName(field.dataType()), dataTypeName(expected[i].type));
        EXPECT_EQ(field.asString(), QString::fromUtf8(expected[i].text));
    }
    // A decimal kind that no rule covers still reads as any number.
    const Field& p9 = query.fieldByName(u"p9"_s);
    EXPECT_EQ(p9.asInteger(), 123456789);
    EXPECT_EQ(p9.asFloat(), 123456789.0);
}

INSTANTIATE_TEST_SUITE_P(Databases, QueryDatabaseTest, ::testing::ValuesIn(testDatabaseTargets()),
                         RowName());

} // namespace
} // namespace korva::test
