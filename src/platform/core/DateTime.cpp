// Date-times as day counts: splitting, building and converting to Qt types.
#include "DateTime.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace korva {

namespace {

constexpr std::int64_t msPerDay = 86'400'000;
// Exclusive bounds of the years 1 to 9999 (0001-01-01 is -693593, its hours count downwards).
constexpr double minDateTime = -693'594.0;
constexpr double maxDateTime = 2'958'466.0;

const QDate& epoch() {
    static const QDate date(1899, 12, 30);
    return date;
}

// One value for the whole process, without locking; empty means the real clock is read.
std::optional<DateTime>& clockOverride() {
    static std::optional<DateTime> value;
    return value;
}

/// A date-time as whole days and milliseconds since midnight, rounded to the millisecond.
struct DayAndTime {
    std::int64_t day = 0;
    std::int64_t millisecond = 0;
};

// The decoding functions all go through here, so they agree on the range check and on which day a
// value rounds to.
DayAndTime split(DateTime value) {
    if (!std::isfinite(value) || value <= minDateTime || value >= maxDateTime)
        throw std::invalid_argument("date-time value out of range");
    // The whole part carries the day, the magnitude of the fraction the time of day, for
    // negative values too (-1.25 is one day back, 06:00).
    const double whole = std::trunc(value);
    // For -1.25 the whole part is -1 and the fraction 0.25, which makes 21,600,000 milliseconds,
    // or 06:00.
    DayAndTime result{static_cast<std::int64_t>(whole),
                      std::llround(std::fabs(value - whole) * static_cast<double>(msPerDay))};
    if (result.millisecond >= msPerDay) { // 23:59:59.9996 rounds to the next midnight
        result.millisecond -= msPerDay;
        // Adding one is right for negative days too, because the time of day runs forward there as
        // well: the midnight after day -1 is day 0.
        ++result.day;
    }
    return result;
}

// The reverse of split: before day 0 the time is subtracted, to increase the magnitude. Day -2 at
// 06:00 gives -2.25, where adding would give -1.75, a time on day -1.
DateTime join(std::int64_t day, std::int64_t millisecond) {
    const double whole = static_cast<double>(day);
    const double fraction = static_cast<double>(millisecond) / static_cast<double>(msPerDay);
    return day < 0 ? whole - fraction : whole + fraction;
}

std::int64_t millisecondOfDay(int hour, int minute, int second, int millisecond) {
    return ((std::int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
}

} // namespace

DateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                        int millisecond) {
    // QDate itself accepts years beyond 9999 and before year 1, so the module's range needs its
    // own check.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw std::invalid_argument("invalid date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw std::invalid_argument("invalid time of day");
    return join(epoch().daysTo(QDate(year, month, day)),
                millisecondOfDay(hour, minute, second, millisecond));
}

DateTime encodeDateTime(const DateTimeParts& parts) {
    return encodeDateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute,
                          parts.second, parts.millisecond);
}

DateTimeParts decodeDateTime(DateTime value) {
    const DayAndTime dayTime = split(value);
    const QDate date = epoch().addDays(dayTime.day);
    // The units are peeled off from the smallest up: each remainder is one field, each division
    // passes the rest on, and what is left at the end is the hour.
    auto rest = dayTime.millisecond;
    DateTimeParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    parts.second = static_cast<int>(rest % 60);
    rest /= 60;
    parts.minute = static_cast<int>(rest % 60);
    parts.hour = static_cast<int>(rest / 60);
    return parts;
}

// Because split rounds first, a value within half a millisecond of the next midnight yields the
// next day, not the one it is written in.
DateTime dateOf(DateTime value) {
    return static_cast<double>(split(value).day);
}

double timeOf(DateTime value) {
    return static_cast<double>(split(value).millisecond) / static_cast<double>(msPerDay);
}

// A pinned value is returned unchanged, and today() follows it because it is computed from here.
DateTime now() {
    if (clockOverride())
        return *clockOverride();
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime today() {
    return dateOf(now());
}

void setClockOverride(std::optional<DateTime> value) {
    clockOverride() = value;
}

DateTime fromQDate(const QDate& date) {
    if (!date.isValid())
        throw std::invalid_argument("invalid date");
    return encodeDateTime(date.year(), date.month(), date.day());
}

DateTime fromQDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        throw std::invalid_argument("invalid date-time");
    // The conversion must come before the fields are read, so that a UTC time yields the local
    // date, which can be a different day.
    const QDateTime local = dateTime.toLocalTime();
    const QTime time = local.time();
    const QDate date = local.date();
    return encodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                          time.second(), time.msec());
}

QDate toQDate(DateTime value) {
    return epoch().addDays(split(value).day);
}

QDateTime toQDateTime(DateTime value) {
    const DayAndTime dayTime = split(value);
    // split keeps the milliseconds below one full day, so they fit an int and stay in the range
    // QTime accepts.
    return QDateTime(epoch().addDays(dayTime.day),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(dayTime.millisecond)));
}

} // namespace korva
