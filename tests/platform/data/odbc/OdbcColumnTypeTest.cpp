#include "platform/data/odbc/OdbcColumnType.h"

#include "RowName.h"
#include "platform/data/TypeMapRules.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace korva::test {
namespace {

struct ShapeCase {
    const char* name;
    odbc::OdbcColumnShape shape;
    DataType described;
    DataType mapped; ///< after the session's map rules
};

class OdbcColumnTypeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(OdbcColumnTypeTest, TypesLikeTheOtherDrivers) {
    const ShapeCase& row = GetParam();
    // psqlODBC's stand-in size for a numeric without declared precision.
    const ColumnDescription column = odbc::odbcColumnType(row.shape, 28);
    EXPECT_EQ(dataTypeName(column.type), dataTypeName(row.described));
    EXPECT_EQ(dataTypeName(mapColumnType(sessionTypeMapRules(), column)), dataTypeName(row.mapped));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OdbcColumnTypeTest,
    ::testing::Values(
        ShapeCase{"number_2_0", {SQL_DECIMAL, 2, 0}, DataType::BCD, DataType::SByte},
        ShapeCase{"number_4_0", {SQL_DECIMAL, 4, 0}, DataType::BCD, DataType::Int16},
        ShapeCase{"number_8_0", {SQL_NUMERIC, 8, 0}, DataType::BCD, DataType::Int32},
        ShapeCase{"number_9_0", {SQL_NUMERIC, 9, 0}, DataType::BCD, DataType::BCD},
        ShapeCase{"number_18_0", {SQL_NUMERIC, 18, 0}, DataType::BCD, DataType::BCD},
        ShapeCase{"number_19_0", {SQL_NUMERIC, 19, 0}, DataType::FmtBCD, DataType::FmtBCD},
        ShapeCase{"number_10_2", {SQL_DECIMAL, 10, 2}, DataType::FmtBCD, DataType::Double},
        ShapeCase{"number_38_10", {SQL_NUMERIC, 38, 10}, DataType::FmtBCD, DataType::Double},
        ShapeCase{"number_no_size", {SQL_NUMERIC, 0, 2}, DataType::Unknown, DataType::Unknown},
        ShapeCase{
            "number_stand_in_size", {SQL_NUMERIC, 28, 6}, DataType::Unknown, DataType::Unknown},
        ShapeCase{
            "date", {SQL_TYPE_DATE, 10, 0}, DataType::DriverDateTime, DataType::DateTimeStamp},
        ShapeCase{"timestamp",
                  {SQL_TYPE_TIMESTAMP, 19, 0},
                  DataType::DriverDateTime,
                  DataType::DateTimeStamp},
        ShapeCase{"integer", {SQL_INTEGER, 10, 0}, DataType::Int64, DataType::Int64},
        ShapeCase{"bigint", {SQL_BIGINT, 19, 0}, DataType::Int64, DataType::Int64},
        ShapeCase{"double", {SQL_DOUBLE, 15, 0}, DataType::Double, DataType::Double},
        ShapeCase{"varchar", {SQL_WVARCHAR, 20, 0}, DataType::String, DataType::String},
        ShapeCase{"long_text", {SQL_WLONGVARCHAR, 8190, 0}, DataType::String, DataType::String},
        ShapeCase{"blob", {SQL_LONGVARBINARY, 0, 0}, DataType::Bytes, DataType::Bytes}),
    RowName());

TEST(OdbcColumnTypeTest, KeepsDeclaredPrecisionScaleAndTextSize) {
    const ColumnDescription decimal = odbc::odbcColumnType({SQL_DECIMAL, 10, 2});
    EXPECT_EQ(decimal.precision, 10);
    EXPECT_EQ(decimal.scale, 2);
    EXPECT_EQ(odbc::odbcColumnType({SQL_WVARCHAR, 40, 0}).size, 40);
    // Without a stand-in size, 28 digits are a declared precision like any other.
    EXPECT_EQ(odbc::odbcColumnType({SQL_NUMERIC, 28, 6}).type, DataType::FmtBCD);
}

} // namespace
} // namespace korva::test
