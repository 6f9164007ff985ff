/*
 * Checks how numEditValue turns free text into a number under the Brazilian settings, where the
 * comma is the decimal separator and the stop groups thousands: characters that do not fit are
 * skipped, and text without digits gives 0.
 */
#include "forms/NumEditFilter.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

struct ValueCase {
    const char* name;
    QString text;
    double value;
};

// GoogleTest finds this overload by argument-dependent lookup and names the row in failure
// messages instead of dumping its bytes.
void PrintTo(const ValueCase& row, std::ostream* out) {
    *out << row.name;
}

class NumEditValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumEditValue, ReadsAnyText) {
    EXPECT_DOUBLE_EQ(numEditValue(GetParam().text, FormatSettings::brazilian()), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumEditValue,
    ::testing::Values(ValueCase{"empty", u""_s, 0}, ValueCase{"minus_alone", u"-"_s, 0},
                      ValueCase{"thousands_separators_skipped", u"1.234,5"_s, 1234.5},
                      ValueCase{"trailing_separator", u"7,"_s, 7},
                      ValueCase{"negative", u"-12,5"_s, -12.5},
                      ValueCase{"minus_not_first_ignored", u"1-5"_s, 15},
                      ValueCase{"second_separator_skipped", u"1,2,3"_s, 1.23},
                      ValueCase{"letters_skipped", u"a1b2"_s, 12},
                      ValueCase{"no_digits", u"abc"_s, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace korva
