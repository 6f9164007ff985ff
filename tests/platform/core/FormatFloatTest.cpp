#include "platform/core/FormatFloat.h"

#include "PrintQString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korva;

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    double value;
    const char* expected;
};

void PrintTo(const FormatCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatFloatCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatCases, FormatsWithBrazilianSettings) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value, FormatSettings::brazilian()),
              QString::fromUtf8(c.expected))
        << c.format << " " << c.value;
    // A format read once gives the same for every value it formats, whatever came before.
    const NumberFormat format(QString::fromUtf8(c.format));
    for (const double before : {-c.value, 0.0, c.value}) {
        format.format(before, FormatSettings::brazilian());
        EXPECT_EQ(format.format(c.value, FormatSettings::brazilian()),
                  QString::fromUtf8(c.expected))
            << c.format << " " << c.value << " after " << before;
    }
}

constexpr const char* weight = "#,0.00;-#,0.00";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatCases,
    testing::Values(
        // The report's weight format.
        FormatCase{"weight_grouped", weight, 1234.5, "1.234,50"},
        FormatCase{"weight_negative", weight, -1234.5, "-1.234,50"},
        FormatCase{"weight_zero", weight, 0.0, "0,00"},
        FormatCase{"weight_half_cent_rounds_up", weight, 0.005, "0,01"},
        FormatCase{"weight_billion", weight, 1e9, "1.000.000.000,00"},
        FormatCase{"weight_negative_rounding_to_zero", weight, -0.001, "0,00"},
        FormatCase{"weight_small", weight, 7.0, "7,00"},
        FormatCase{"weight_hundreds_no_separator", weight, 999.994, "999,99"},
        FormatCase{"weight_carry_into_new_group", weight, 999.995, "1.000,00"},
        // Decimal, not binary, rounding: these doubles sit just below the half.
        FormatCase{"decimal_rounding_1_005", "0.00", 1.005, "1,01"},
        FormatCase{"decimal_rounding_2_675", "0.00", 2.675, "2,68"},
        FormatCase{"decimal_rounding_of_a_sum", "0.00", 0.1 + 0.2 + 0.045, "0,35"},
        FormatCase{"half_away_from_zero_negative", "0", -2.5, "-3"},
        // Placeholders.
        FormatCase{"zero_placeholder_rounds_to_integer", "0", 1234.5, "1235"},
        FormatCase{"zero_placeholder_pads", "000", 7.0, "007"},
        FormatCase{"hash_drops_zero", "#", 0.0, ""},
        FormatCase{"hash_shows_digits", "#", 42.4, "42"},
        FormatCase{"optional_decimals_trimmed", "0.0##", 1.5, "1,5"},
        FormatCase{"optional_decimals_used", "0.0##", 1.23456, "1,235"},
        FormatCase{"optional_decimals_whole", "0.##", 3.0, "3"},
        FormatCase{"hash_point_fraction_only", "#.##", 0.5, ",5"},
        FormatCase{"grouping_hash_pattern", "#,##0", 1234567.0, "1.234.567"},
        FormatCase{"grouping_small", "#,##0", 12.0, "12"},
        FormatCase{"grouping_comma_anywhere", "0,", 1234567.0, "1.234.567"},
        FormatCase{"second_point_ignored", "0.0.0", 1.25, "1,25"},
        FormatCase{"digits_beyond_placeholders_lead", "00-00", 123456.0, "1234-56"},
        // Literals.
        FormatCase{"literal_text", "0.00 kg", 3.5, "3,50 kg"},
        FormatCase{"quoted_literal_holds_placeholders", "\"#0.\" 0", 5.0, "#0. 5"},
        FormatCase{"single_quoted_literal", "'R$ '#,0.00", 1500.0, "R$ 1.500,00"},
        FormatCase{"minus_before_literal_prefix", "'R$ '0", -5.0, "-R$ 5"},
        FormatCase{"semicolon_in_quotes", "'a;b' 0", 1.0, "a;b 1"},
        // Sections.
        FormatCase{"three_sections_positive", "0.0;(0.0);'zero'", 1.25, "1,3"},
        FormatCase{"three_sections_negative", "0.0;(0.0);'zero'", -1.25, "(1,3)"},
        FormatCase{"three_sections_zero", "0.0;(0.0);'zero'", 0.0, "zero"},
        FormatCase{"three_sections_rounds_to_zero", "0.0;(0.0);'zero'", -0.04, "zero"},
        FormatCase{"empty_negative_section_uses_positive", "0.0;;'zero'", -2.0, "-2,0"},
        FormatCase{"empty_zero_section_uses_positive", "0.0;-0.0;", 0.0, "0,0"},
        FormatCase{"fourth_section_ignored", "0;(0);'zero';'more'", 0.0, "zero"},
        FormatCase{"semicolon_in_quotes_of_negative_section", "0;'a;b'0", -1.0, "a;b1"},
        FormatCase{"one_section_negative_gets_minus", "#,0.00", -1234.5, "-1.234,50"},
        FormatCase{"empty_format_is_general", "", 1234.5, "1234,5"},
        // Exponents.
        FormatCase{"exponent_plus", "0.00E+00", 1234.5, "1,23E+03"},
        FormatCase{"exponent_negative", "0.00E+00", 0.000123, "1,23E-04"},
        FormatCase{"exponent_minus_form_hides_plus", "0.0E-0", 1234.5, "1,2E3"},
        FormatCase{"exponent_rounding_carries", "0.00e+0", 9.999, "1,00e+1"},
        FormatCase{"exponent_two_int_places", "00.0E+0", 12345.0, "12,3E+3"},
        FormatCase{"exponent_zero", "0.00E+00", 0.0, "0,00E+00"},
        FormatCase{"e_without_sign_is_literal", "0E", 5.0, "5E"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormatFloat, UsesTheSettingsSeparators) {
    FormatSettings english;
    english.decimalSeparator = QLatin1Char('.');
    english.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(formatFloat(QStringLiteral("#,0.00;-#,0.00"), -1234567.891, english),
              QStringLiteral("-1,234,567.89"));
}

TEST(FormatFloat, NonFiniteValues) {
    const auto br = FormatSettings::brazilian();
    EXPECT_EQ(formatFloat(QStringLiteral("0.00"), std::nan(""), br), QStringLiteral("NAN"));
    EXPECT_EQ(formatFloat(QStringLiteral("0.00"), -INFINITY, br), QStringLiteral("-INF"));
    EXPECT_EQ(floatToText(INFINITY, br), QStringLiteral("INF"));
}

TEST(FloatToText, GeneralFormat) {
    const auto br = FormatSettings::brazilian();
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1234.5, "1234,5"},
        {-0.25, "-0,25"},
        {0.1 + 0.2, "0,3"},
        {1e9, "1000000000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.00001, "0,00001"},
        {0.0000015, "1,5E-6"},
        {1.0 / 3.0, "0,333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatToText(c.value, br), QString::fromUtf8(c.expected)) << c.value;
}

TEST(FloatToFixedAndNumber, ExactDecimalsWithAndWithoutGrouping) {
    const auto br = FormatSettings::brazilian();
    EXPECT_EQ(floatToFixed(1234.5, 2, br), QStringLiteral("1234,50"));
    EXPECT_EQ(floatToFixed(-1234.5, 0, br), QStringLiteral("-1235"));
    EXPECT_EQ(floatToFixed(-0.001, 2, br), QStringLiteral("0,00"));
    EXPECT_EQ(floatToNumber(1234.5, 2, br), QStringLiteral("1.234,50"));
    EXPECT_EQ(floatToNumber(-1234567.0, 0, br), QStringLiteral("-1.234.567"));
}

TEST(TextToFloat, ReadsOnlyTheSettingsDecimalSeparator) {
    const auto br = FormatSettings::brazilian();
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"1234,5", 1234.5},
        {"  -0,25 ", -0.25},
        {"+7", 7.0},
        {",5", 0.5},
        {"7,", 7.0},
        {"1,5E3", 1500.0},
        {"1e-2", 0.01},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.234,5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12abc", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToFloat(QString::fromUtf8(c.text), br), c.expected) << c.text;
}

TEST(TextToFloat, ReadsBackWhatFloatToTextWrites) {
    const auto br = FormatSettings::brazilian();
    for (const double value : {0.1, -1234.5678, 1e-7, 6.02214076e23, 45351.999988425926})
        EXPECT_DOUBLE_EQ(*textToFloat(floatToText(value, br), br), value);
}

} // namespace
