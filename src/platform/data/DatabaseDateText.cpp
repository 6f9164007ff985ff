// Conversions between date-times and the database text form.
#include "platform/data/DatabaseDateText.h"

#include <cstdio>
#include <stdexcept>

namespace korva {

namespace {

/// Reads `count` digits at `pos`; -1 when any of them is not a digit.
int digitsAt(QByteArrayView text, qsizetype pos, qsizetype count) {
    // Checked before the text is read, so a part cut short gives -1 just as a non-digit does.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QByteArray databaseDateTimeText(DateTime value) {
    const DateTimeParts p = decodeDateTime(value);
    // A four-digit year with milliseconds takes 23 characters and the ending zero, which fits. The
    // fraction is left out at zero: 45 milliseconds end in ".045", none end at the seconds.
    char buffer[32];
    const int length =
        p.millisecond == 0
            ? std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month,
                            p.day, p.hour, p.minute, p.second)
            : std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year,
                            p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
    return QByteArray(buffer, length);
}

std::optional<DateTime> parseDatabaseDateTime(QByteArrayView text) {
    text = text.trimmed();
    DateTimeParts p;
    p.year = digitsAt(text, 0, 4);
    p.month = digitsAt(text, 5, 2);
    p.day = digitsAt(text, 8, 2);
    // A day read at positions 8 and 9 proves at least ten characters, so text[4] and text[7]
    // exist; the digit tests must stay first.
    if (p.year < 0 || p.month < 0 || p.day < 0 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    if (text.size() > 10) {
        if (text[10] != ' ' && text[10] != 'T')
            return std::nullopt;
        p.hour = digitsAt(text, 11, 2);
        p.minute = digitsAt(text, 14, 2);
        if (p.hour < 0 || p.minute < 0 || text[13] != ':')
            return std::nullopt;
        // Seconds may be left out: a time such as "07:08" ends at 16. With them pos moves on to
        // 19, where a fraction may start.
        qsizetype pos = 16;
        if (pos < text.size()) {
            p.second = digitsAt(text, pos + 1, 2);
            if (text[pos] != ':' || p.second < 0)
                return std::nullopt;
            pos += 3;
        }
        if (pos < text.size()) {
            // Fractions beyond milliseconds are cut, as the date-time keeps milliseconds.
            if (text[pos] != '.' || pos + 1 == text.size())
                return std::nullopt;
            // For ".0456" the digits add 0, 40, 5 and 0, giving 45: scale drops from 1 to 0, while
            // the later digits must still be digits.
            int scale = 100;
            for (qsizetype i = pos + 1; i < text.size(); ++i) {
                const int digit = digitsAt(text, i, 1);
                if (digit < 0)
                    return std::nullopt;
                p.millisecond += digit * scale;
                scale /= 10;
            }
        }
    }
    // The checks above cover only digits and separators, not ranges; parts that encodeDateTime
    // refuses with invalid_argument give an empty result, as malformed text does.
    try {
        return encodeDateTime(p);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace korva
