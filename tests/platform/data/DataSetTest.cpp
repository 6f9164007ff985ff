#include "platform/data/DataSet.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// Three rows on a private in-memory database: (SEL, CODIGO, NOME).
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        connection.setDatabase(u"sqlite::memory:"_s);
        query.setText(u"SELECT 0 AS SEL, 10 AS CODIGO, 'Traseiro' AS NOME\n"
                      "UNION ALL SELECT 0, 20, 'Dianteiro'\n"
                      "UNION ALL SELECT 0, 30, 'Ponta de agulha'"_s);
        data.setQuery(&query);
    }

    Connection connection;
    Query query{connection};
    DataSet data;
};

TEST_F(DataSetTest, CursorWalksTheRows) {
    data.open();
    EXPECT_TRUE(data.active());
    EXPECT_FALSE(query.active());
    EXPECT_EQ(data.recordCount(), 3);
    EXPECT_TRUE(data.bof());
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.recNo(), 1);

    QStringList names;
    for (data.first(); !data.eof(); data.next())
        names << data.fieldByName(u"nome"_s).asString();
    EXPECT_EQ(names, (QStringList{u"Traseiro"_s, u"Dianteiro"_s, u"Ponta de agulha"_s}));
    EXPECT_EQ(data.recNo(), 3);

    data.prior();
    EXPECT_EQ(data.recNo(), 2);
    EXPECT_FALSE(data.eof());
    data.prior();
    data.prior();
    EXPECT_TRUE(data.bof());
    EXPECT_EQ(data.recNo(), 1);
    data.last();
    EXPECT_EQ(data.fieldByName(u"CODIGO"_s).asInteger(), 30);
    data.setRecNo(2);
    EXPECT_EQ(data.fieldByName(u"CODIGO"_s).asInteger(), 20);
}

TEST_F(DataSetTest, EmptyResultReadsAsNull) {
    query.setText(u"SELECT 1 AS CODIGO WHERE 1 = 0"_s);
    data.open();
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(data.bof());
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.recNo(), 0);
    EXPECT_TRUE(data.fieldByName(u"CODIGO"_s).isNull());
    EXPECT_EQ(data.fieldByName(u"CODIGO"_s).asFloat(), 0.0);
    EXPECT_THROW(data.fieldByName(u"CODIGO"_s).setValue(1), DatabaseError);
}

TEST_F(DataSetTest, FieldsByNameAndIndex) {
    data.open();
    ASSERT_EQ(data.fieldCount(), 3);
    EXPECT_EQ(&data.fieldByName(u"Codigo"_s), &data.field(1));
    EXPECT_EQ(data.field(2).name(), u"NOME"_s);
    EXPECT_EQ(data.field(2).index(), 2);
    EXPECT_EQ(data.findField(u"PESO"_s), nullptr);
    try {
        data.fieldByName(u"PESO"_s);
        FAIL() << "found a missing field";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), u"Field 'PESO' not found"_s);
    }
}

TEST_F(DataSetTest, DuplicateColumnNamesGetASuffix) {
    query.setText(u"SELECT 1 AS X, 2 AS x, 3 AS X_1"_s);
    data.open();
    EXPECT_EQ(data.field(0).name(), u"X"_s);
    EXPECT_EQ(data.field(1).name(), u"x_1"_s);
    EXPECT_EQ(data.field(2).name(), u"X_1_1"_s);
    EXPECT_EQ(data.fieldByName(u"X_1"_s).asInteger(), 2);
}

TEST_F(DataSetTest, ReadsEachTypeInEveryForm) {
    query.setText(u"SELECT 42 AS I, 2.5 AS R, '2024-03-15 10:20:30' AS DT, "
                  "'2024-03-15' AS D, '7' AS T, NULL AS N"_s);
    data.open();
    const Field& i = data.fieldByName(u"I"_s);
    EXPECT_EQ(i.asString(), u"42"_s);
    EXPECT_EQ(i.asFloat(), 42.0);
    EXPECT_EQ(i.value(), QVariant(qint64(42)));
    const Field& r = data.fieldByName(u"R"_s);
    EXPECT_EQ(r.asString(), u"2,5"_s);
    EXPECT_EQ(r.asInteger(), 3);
    const Field& dt = data.fieldByName(u"DT"_s);
    EXPECT_EQ(dt.asDateTime(), encodeDateTime(2024, 3, 15, 10, 20, 30));
    EXPECT_EQ(data.fieldByName(u"D"_s).asDateTime(), encodeDateTime(2024, 3, 15));
    const Field& t = data.fieldByName(u"T"_s);
    EXPECT_EQ(t.asInteger(), 7);
    EXPECT_EQ(t.asFloat(), 7.0);
    const Field& n = data.fieldByName(u"N"_s);
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.asString(), QString());
    EXPECT_EQ(n.asInteger(), 0);
    EXPECT_FALSE(n.value().isValid());
    EXPECT_THROW(i.asDateTime(), DatabaseError);
    EXPECT_THROW(data.fieldByName(u"NOME"_s), DatabaseError);
}

TEST_F(DataSetTest, DateTimeFieldsReadAsModuleText) {
    connection.setDatabase(u"sqlite::memory:"_s);
    Query create(connection);
    create.setText(u"CREATE TABLE M (D DATE)"_s);
    create.execSql();
    create.setText(u"INSERT INTO M VALUES ('2024-03-15 10:20:30'), ('2024-03-16 00:00:00')"_s);
    create.execSql();
    query.setText(u"SELECT D FROM M ORDER BY D"_s);
    data.open();
    const Field& d = data.fieldByName(u"D"_s);
    EXPECT_EQ(d.asString(), u"15/03/2024 10:20:30"_s);
    EXPECT_EQ(d.value(), QVariant(toQDateTime(encodeDateTime(2024, 3, 15, 10, 20, 30))));
    data.next();
    EXPECT_EQ(d.asString(), u"16/03/2024"_s);
}

TEST_F(DataSetTest, SetValueChangesTheRowInMemoryOnly) {
    data.open();
    data.setRecNo(2);
    data.fieldByName(u"SEL"_s).setValue(1);
    data.fieldByName(u"NOME"_s).setValue(u"Dianteiro *"_s);
    data.first();
    EXPECT_EQ(data.fieldByName(u"SEL"_s).asInteger(), 0);
    data.next();
    EXPECT_EQ(data.fieldByName(u"SEL"_s).asInteger(), 1);
    EXPECT_EQ(data.fieldByName(u"NOME"_s).asString(), u"Dianteiro *"_s);
    data.fieldByName(u"NOME"_s).setValue(QVariant());
    EXPECT_TRUE(data.fieldByName(u"NOME"_s).isNull());
    EXPECT_THROW(data.fieldByName(u"SEL"_s).setValue(u"abc"_s), DatabaseError);

    data.close();
    data.open();
    data.setRecNo(2);
    EXPECT_EQ(data.fieldByName(u"SEL"_s).asInteger(), 0);
    EXPECT_EQ(data.fieldByName(u"NOME"_s).asString(), u"Dianteiro"_s);
}

TEST_F(DataSetTest, LocateMovesToTheFirstMatch) {
    data.open();
    EXPECT_TRUE(data.locate(u"codigo"_s, 30));
    EXPECT_EQ(data.recNo(), 3);
    EXPECT_TRUE(data.locate(u"NOME"_s, u"Dianteiro"_s));
    EXPECT_EQ(data.recNo(), 2);
    EXPECT_FALSE(data.locate(u"CODIGO"_s, 99));
    EXPECT_EQ(data.recNo(), 2);
}

TEST_F(DataSetTest, ProviderFlagsAndRequiredAreSettable) {
    data.open();
    Field& codigo = data.fieldByName(u"CODIGO"_s);
    EXPECT_EQ(codigo.providerFlags(),
              ProviderFlags({ProviderFlag::InUpdate, ProviderFlag::InWhere}));
    EXPECT_FALSE(codigo.required());
    codigo.setProviderFlags(ProviderFlag::InKey | ProviderFlag::Hidden);
    codigo.setRequired(true);
    EXPECT_EQ(codigo.providerFlags(), ProviderFlag::InKey | ProviderFlag::Hidden);
    EXPECT_TRUE(codigo.required());
}

TEST_F(DataSetTest, OpenTakesASnapshotOfTheQuery) {
    DataSet orphan;
    EXPECT_THROW(orphan.open(), DatabaseError);

    data.open();
    query.setText(u"SELECT 1 AS OTHER"_s);
    EXPECT_EQ(data.recordCount(), 3);
    data.close();
    EXPECT_FALSE(data.active());
    EXPECT_EQ(data.fieldCount(), 0);
    data.open();
    EXPECT_EQ(data.field(0).name(), u"OTHER"_s);
}

} // namespace
} // namespace korva
