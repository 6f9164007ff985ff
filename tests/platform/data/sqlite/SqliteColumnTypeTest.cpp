#include "platform/data/sqlite/SqliteColumnType.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace korva::sqlite {
namespace {

struct DeclaredCase {
    const char* name; ///< the declared type
    DataType type;
    int precision;
    int scale;
    int size;
};

class SqliteColumnTypeTest : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(SqliteColumnTypeTest, ReadsTheDeclaredType) {
    const DeclaredCase& c = GetParam();
    const ColumnDescription column = sqliteColumnType(c.name);
    EXPECT_EQ(dataTypeName(column.type), dataTypeName(c.type));
    EXPECT_EQ(column.precision, c.precision);
    EXPECT_EQ(column.scale, c.scale);
    EXPECT_EQ(column.size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    DeclaredTypes, SqliteColumnTypeTest,
    ::testing::Values(DeclaredCase{"NUMBER(10,2)", DataType::FmtBCD, 10, 2, 0},
                      DeclaredCase{"number(4)", DataType::BCD, 4, 0, 0},
                      DeclaredCase{"NUMERIC( 9 , 0 )", DataType::BCD, 9, 0, 0},
                      DeclaredCase{"DECIMAL(18,0)", DataType::BCD, 18, 0, 0},
                      DeclaredCase{"NUMBER(19,0)", DataType::FmtBCD, 19, 0, 0},
                      DeclaredCase{"NUMBER", DataType::FmtBCD, 0, 0, 0},
                      DeclaredCase{"DATE", DataType::DriverDateTime, 0, 0, 0},
                      DeclaredCase{"TIMESTAMP(0)", DataType::DriverDateTime, 0, 0, 0},
                      DeclaredCase{"VARCHAR2(40)", DataType::String, 0, 0, 40},
                      DeclaredCase{"VARCHAR2(40 CHAR)", DataType::String, 0, 0, 40},
                      DeclaredCase{"TEXT", DataType::String, 0, 0, 0},
                      DeclaredCase{"INTEGER", DataType::Int64, 0, 0, 0},
                      DeclaredCase{"BLOB", DataType::Bytes, 0, 0, 0},
                      DeclaredCase{"DOUBLE PRECISION", DataType::Double, 0, 0, 0},
                      DeclaredCase{"FLOAT", DataType::Double, 0, 0, 0},
                      DeclaredCase{"", DataType::Unknown, 0, 0, 0},
                      DeclaredCase{"BOOLEAN", DataType::Unknown, 0, 0, 0}),
    test::RowName());

} // namespace
} // namespace korva::sqlite
