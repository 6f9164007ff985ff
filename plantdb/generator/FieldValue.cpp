/*
 * Turns a count of seconds into date-time text by integer arithmetic alone: toText() splits off
 * the time of day and civilFromDays() converts the remaining days.
 */
#include "plantdb/generator/FieldValue.h"

#include <cstdio>

namespace korva::plantdb {

namespace {

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// Days since 1970-01-01 to the proleptic Gregorian date (Howard Hinnant's algorithm), exact
// for every day count and free of the locale and time zone.
CivilDate civilFromDays(qint64 days) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of the counted year.
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the counted year before, hence the added 1.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

QByteArray Timestamp::toText() const {
    qint64 days = seconds / 86400;
    qint64 secondOfDay = seconds % 86400;
    // Division rounds towards zero, so times before 1970 need a borrow: -1 second becomes day -1,
    // second 86,399, or 1969-12-31 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    char text[32];
    const int length = std::snprintf(
        text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(date.year),
        date.month, date.day, static_cast<int>(secondOfDay / 3600),
        static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return QByteArray(text, length);
}

} // namespace korva::plantdb
