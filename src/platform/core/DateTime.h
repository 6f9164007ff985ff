// Date-times as the module counts them: days since 1899-12-30, time of day as the fraction.
#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace korva {

/// A date-time: whole days since 1899-12-30 plus the fraction of the day (0.125 is 03:00).
/// Before 1899-12-30 the whole part is negative and the fraction still counts forward
/// from midnight (-1.25 is 1899-12-29 06:00).
using DateTime = double;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

/// Builds a date-time; throws std::invalid_argument for a date or time that does not exist.
DateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
/// Splits a date-time, rounded to the nearest millisecond. Throws std::invalid_argument for a
/// value that is not finite or lies outside the years 1 to 9999.
DateTimeParts decodeDateTime(DateTime value);
DateTime encodeDateTime(const DateTimeParts& parts);

/// The date part (time of day cut off), consistent with decodeDateTime's rounding.
DateTime dateOf(DateTime value);
/// The time-of-day part as a fraction of a day (always >= 0, also before 1899-12-30).
double timeOf(DateTime value);

/// The local clock; tests may pin it with setClockOverride.
DateTime now();
DateTime today();
/// Makes now() and today() return this value (a null optional restores the real clock).
void setClockOverride(std::optional<DateTime> value);

/// Throws std::invalid_argument for an invalid or out-of-range date.
DateTime fromQDate(const QDate& date);
/// The local date and time of dateTime; throws std::invalid_argument when it is invalid.
DateTime fromQDateTime(const QDateTime& dateTime);
QDate toQDate(DateTime value);
/// Local time, exact to the millisecond.
QDateTime toQDateTime(DateTime value);

} // namespace korva
