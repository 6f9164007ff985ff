#include "platform/core/DateText.h"

#include "PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* expected;
};

void PrintTo(const PatternCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatDateTimeCases : public testing::TestWithParam<PatternCase> {};

// 2024-03-05 14:07:09.045 under settings with distinct separators, to see where each goes.
TEST_P(FormatDateTimeCases, Formats) {
    FormatSettings settings = FormatSettings::brazilian();
    settings.dateSeparator = QLatin1Char('-');
    settings.timeSeparator = QLatin1Char('.');
    const DateTime value = encodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    EXPECT_EQ(formatDateTime(QString::fromUtf8(GetParam().pattern), value, settings),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimeCases,
    testing::Values(PatternCase{"short_date", "dd/mm/yyyy", "05-03-2024"},
                    PatternCase{"unpadded", "d/m/yy", "5-3-24"},
                    PatternCase{"upper_case_letters", "DD/MM/YYYY", "05-03-2024"},
                    PatternCase{"mm_after_hh_is_minutes", "dd/mm/yyyy hh:mm:ss",
                                "05-03-2024 14.07.09"},
                    PatternCase{"mm_not_after_h_is_month", "hh:nn mm", "14.07 03"},
                    PatternCase{"mm_right_after_h_with_blank", "h mm", "14 07"},
                    PatternCase{"n_is_minutes", "h:n:s", "14.7.9"},
                    PatternCase{"milliseconds", "ss.zzz z", "09.045 45"},
                    PatternCase{"year_log_name", "yymmdd", "240305"},
                    PatternCase{"quoted_letters_stay", "\"dia\" d 'de' mm", "dia 5 de 03"},
                    PatternCase{"am_pm_twelve_hour", "h:nn am/pm", "2.07 pm"},
                    PatternCase{"am_pm_case_kept", "hh:nn A/P", "02.07 P"},
                    PatternCase{"ampm_uses_settings_texts", "h ampm", "2 PM"},
                    PatternCase{"other_letters_literal", "dd x", "05 x"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DateText, MidnightLeavesTheTimeOut) {
    const auto br = FormatSettings::brazilian();
    EXPECT_EQ(dateTimeToText(encodeDateTime(2024, 3, 5), br), QStringLiteral("05/03/2024"));
    EXPECT_EQ(dateTimeToText(encodeDateTime(2024, 3, 5, 0, 0, 1), br),
              QStringLiteral("05/03/2024 00:00:01"));
    EXPECT_EQ(dateTimeToText(encodeDateTime(2024, 3, 5, 23, 59, 59, 999), br),
              QStringLiteral("05/03/2024 23:59:59"));
    EXPECT_EQ(dateTimeToText(encodeDateTime(1899, 12, 29, 6, 0), br),
              QStringLiteral("29/12/1899 06:00:00"));
    EXPECT_EQ(dateToText(encodeDateTime(2024, 3, 5, 18, 0), br), QStringLiteral("05/03/2024"));
}

TEST(DateText, TwelveHourClockShowsMidnightAsTwelveAm) {
    EXPECT_EQ(formatDateTime(QStringLiteral("h am/pm"), encodeDateTime(2024, 3, 5),
                             FormatSettings::brazilian()),
              QStringLiteral("12 am"));
}

TEST(TextToDateTime, ReadsTheShortDatePatternAndAnOptionalTime) {
    const auto br = FormatSettings::brazilian();
    const struct {
        const char* text;
        std::optional<DateTime> expected;
    } cases[] = {
        {"05/03/2024", encodeDateTime(2024, 3, 5)},
        {" 5/3/2024 ", encodeDateTime(2024, 3, 5)},
        {"05/03/2024 14:07", encodeDateTime(2024, 3, 5, 14, 7)},
        {"05/03/2024 14:07:09", encodeDateTime(2024, 3, 5, 14, 7, 9)},
        {"05/03/2024 14:07:09,045", encodeDateTime(2024, 3, 5, 14, 7, 9, 45)},
        {"05/03/2024 2:07 pm", encodeDateTime(2024, 3, 5, 14, 7)},
        {"05/03/2024 12:00 AM", encodeDateTime(2024, 3, 5)},
        {"29/12/1899 06:00", -1.25},
        {"31/02/2024", std::nullopt},
        {"05/03", std::nullopt},
        {"05-03-2024", std::nullopt},
        {"05/03/2024 25:00", std::nullopt},
        {"05/03/2024 14", std::nullopt},
        {"05/03/2024 13:00 pm", std::nullopt},
        {"", std::nullopt},
        {"aa/bb/cccc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToDateTime(QString::fromUtf8(c.text), br), c.expected) << c.text;
}

TEST(TextToDateTime, FollowsTheOrderOfTheShortDatePattern) {
    FormatSettings iso = FormatSettings::brazilian();
    iso.shortDatePattern = QStringLiteral("yyyy-mm-dd");
    iso.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(textToDateTime(QStringLiteral("2024-03-05"), iso), encodeDateTime(2024, 3, 5));
    EXPECT_EQ(dateToText(encodeDateTime(2024, 3, 5), iso), QStringLiteral("2024-03-05"));
}

TEST(TextToDateTime, TwoDigitYearsFallWithinFiftyYearsOfToday) {
    setClockOverride(encodeDateTime(2024, 6, 1));
    const auto br = FormatSettings::brazilian();
    EXPECT_EQ(textToDateTime(QStringLiteral("05/03/24"), br), encodeDateTime(2024, 3, 5));
    EXPECT_EQ(textToDateTime(QStringLiteral("05/03/73"), br), encodeDateTime(2073, 3, 5));
    EXPECT_EQ(textToDateTime(QStringLiteral("05/03/75"), br), encodeDateTime(1975, 3, 5));
    setClockOverride(std::nullopt);
}

} // namespace
