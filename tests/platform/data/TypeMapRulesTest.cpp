#include "platform/data/TypeMapRules.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct MapCase {
    const char* name;
    DataType source;
    int precision;
    int scale;
    DataType expected;
};

class SessionTypeMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(SessionTypeMapTest, MapsTheDriverKind) {
    const MapCase& c = GetParam();
    const ColumnDescription column{QString(), c.source, c.precision, c.scale, 0};
    EXPECT_EQ(dataTypeName(mapColumnType(sessionTypeMapRules(), column)), dataTypeName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SessionTypeMapTest,
    ::testing::Values(MapCase{"FmtBCD_10_2_to_Double", DataType::FmtBCD, 10, 2, DataType::Double},
                      MapCase{"FmtBCD_38_38_to_Double", DataType::FmtBCD, 38, 38, DataType::Double},
                      MapCase{"FmtBCD_scale_0_kept", DataType::FmtBCD, 10, 0, DataType::FmtBCD},
                      MapCase{"FmtBCD_precision_39_kept", DataType::FmtBCD, 39, 2,
                              DataType::FmtBCD},
                      MapCase{"BCD_0_to_SByte", DataType::BCD, 0, 0, DataType::SByte},
                      MapCase{"BCD_2_to_SByte", DataType::BCD, 2, 0, DataType::SByte},
                      MapCase{"BCD_3_to_Int16", DataType::BCD, 3, 0, DataType::Int16},
                      MapCase{"BCD_4_to_Int16", DataType::BCD, 4, 0, DataType::Int16},
                      MapCase{"BCD_5_to_Int32", DataType::BCD, 5, 0, DataType::Int32},
                      MapCase{"BCD_8_to_Int32", DataType::BCD, 8, 0, DataType::Int32},
                      MapCase{"BCD_9_kept", DataType::BCD, 9, 0, DataType::BCD},
                      MapCase{"DateTime_to_DateTimeStamp", DataType::DriverDateTime, 0, 0,
                              DataType::DateTimeStamp},
                      MapCase{"String_kept", DataType::String, 0, 0, DataType::String},
                      MapCase{"Int64_kept", DataType::Int64, 0, 0, DataType::Int64}),
    test::RowName());

TEST(TypeMapRulesTest, FirstCoveringRuleWins) {
    const std::vector<TypeMapRule> rules{
        {DataType::BCD, 1, 9, 0, 0, DataType::Int32},
        {DataType::BCD, 1, 4, 0, 0, DataType::Int16},
    };
    EXPECT_EQ(mapColumnType(rules, {QString(), DataType::BCD, 4, 0, 0}), DataType::Int32);
}

} // namespace
} // namespace korva
