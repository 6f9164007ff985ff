#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva;

namespace {

struct RoundTrip {
    const char* name;
    DateTimeParts parts;
    double value; // the day count, when known exactly
};

void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.name;
}

class DateTimeRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(DateTimeRoundTrip, BuildsSplitsAndConvertsExactly) {
    const RoundTrip& c = GetParam();
    const DateTimeParts& p = c.parts;
    const DateTime value = encodeDateTime(p);
    if (!std::isnan(c.value)) {
        EXPECT_DOUBLE_EQ(value, c.value);
    }

    const DateTimeParts back = decodeDateTime(value);
    EXPECT_EQ(back.year, p.year);
    EXPECT_EQ(back.month, p.month);
    EXPECT_EQ(back.day, p.day);
    EXPECT_EQ(back.hour, p.hour);
    EXPECT_EQ(back.minute, p.minute);
    EXPECT_EQ(back.second, p.second);
    EXPECT_EQ(back.millisecond, p.millisecond);

    const QDateTime qt(QDate(p.year, p.month, p.day),
                       QTime(p.hour, p.minute, p.second, p.millisecond));
    EXPECT_EQ(toQDateTime(value), qt);
    EXPECT_EQ(fromQDateTime(qt), value);
    EXPECT_EQ(toQDate(value), qt.date());
    EXPECT_EQ(fromQDate(qt.date()), dateOf(value));
    EXPECT_EQ(encodeDateTime(decodeDateTime(dateOf(value))), dateOf(value));
    EXPECT_NEAR(timeOf(value),
                ((p.hour * 60 + p.minute) * 60 + p.second + p.millisecond / 1000.0) / 86400.0,
                1e-12);
}

const double unknown = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeRoundTrip,
    testing::Values(RoundTrip{"epoch", {1899, 12, 30, 0, 0, 0, 0}, 0.0},
                    RoundTrip{"three_hours", {1899, 12, 30, 3, 0, 0, 0}, 0.125},
                    RoundTrip{"day_before_epoch_at_six", {1899, 12, 29, 6, 0, 0, 0}, -1.25},
                    RoundTrip{"long_before_epoch", {1850, 2, 28, 18, 30, 15, 250}, unknown},
                    RoundTrip{"last_millisecond", {2024, 3, 5, 23, 59, 59, 999}, unknown},
                    RoundTrip{"last_ms_before_epoch", {1899, 12, 29, 23, 59, 59, 999}, unknown},
                    RoundTrip{"leap_day", {2024, 2, 29, 12, 0, 0, 0}, 45351.5},
                    RoundTrip{"year_one", {1, 1, 1, 0, 0, 0, 1}, unknown},
                    RoundTrip{"year_9999", {9999, 12, 31, 23, 59, 59, 999}, unknown}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DateTime, EveryMillisecondOfADaySurvivesTheRoundTrip) {
    // Dense check near both ends of the day, on both sides of the epoch.
    for (const int year : {1700, 2024}) {
        for (int ms = 0; ms < 86'400'000; ms += (ms < 5000 || ms > 86'395'000) ? 1 : 999'983) {
            const int s = ms / 1000;
            const DateTime value =
                encodeDateTime(year, 6, 15, s / 3600, s / 60 % 60, s % 60, ms % 1000);
            const DateTimeParts back = decodeDateTime(value);
            ASSERT_EQ(
                (((back.hour * 60 + back.minute) * 60 + back.second) * 1000) + back.millisecond, ms)
                << year;
            ASSERT_EQ(back.day, 15) << year;
        }
    }
}

TEST(DateTime, RoundsToTheNearestMillisecondAcrossMidnight) {
    const DateTime nextDay = encodeDateTime(2024, 3, 6);
    const DateTime almost = nextDay - 0.4 / 86'400'000.0; // 0.4 ms before midnight
    const DateTimeParts parts = decodeDateTime(almost);
    EXPECT_EQ(parts.day, 6);
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(dateOf(almost), nextDay);
    EXPECT_EQ(timeOf(almost), 0.0);
}

TEST(DateTime, RejectsDatesAndTimesThatDoNotExist) {
    EXPECT_THROW(encodeDateTime(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(encodeDateTime(2024, 13, 1), std::invalid_argument);
    EXPECT_THROW(encodeDateTime(2024, 1, 1, 24), std::invalid_argument);
    EXPECT_THROW(encodeDateTime(2024, 1, 1, 0, 60), std::invalid_argument);
    EXPECT_THROW(encodeDateTime(2024, 1, 1, 0, 0, 0, 1000), std::invalid_argument);
    EXPECT_THROW(encodeDateTime(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(decodeDateTime(std::nan("")), std::invalid_argument);
    EXPECT_THROW(decodeDateTime(1e12), std::invalid_argument);
    EXPECT_THROW(fromQDate(QDate()), std::invalid_argument);
}

TEST(DateTime, ClockOverridePinsNowAndToday) {
    const DateTime pinned = encodeDateTime(2024, 3, 5, 14, 30);
    setClockOverride(pinned);
    EXPECT_EQ(now(), pinned);
    EXPECT_EQ(today(), encodeDateTime(2024, 3, 5));
    setClockOverride(std::nullopt);
    const DateTime real = fromQDateTime(QDateTime::currentDateTime());
    EXPECT_NEAR(now(), real, 1.0 / 86400.0);
}

} // namespace
