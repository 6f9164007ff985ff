// Date-time text in the module's patterns (d m y h n s z, am/pm, '/' and ':' separators).
#include "DateText.h"

#include <QStringList>

#include <algorithm>

namespace korva {

namespace {

/// Two-digit years fall in the hundred years from this many years before today.
constexpr int twoDigitYearWindow = 50;

// The width is a minimum, never a cut: 7 at width 2 gives "07", while 15 at width 1 stays "15", so
// a single "d" prints both digits.
QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Near the end of the text mid() returns fewer characters than the word has, so the comparison
// simply fails and callers need no bounds check.
bool startsWithAt(const QString& text, qsizetype at, QLatin1String word) {
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

/// Length of an am/pm marker ("am/pm", "ampm", "a/p") at `at`, or 0.
qsizetype amPmLength(const QString& pattern, qsizetype at) {
    for (const QLatin1String marker :
         {QLatin1String("am/pm"), QLatin1String("ampm"), QLatin1String("a/p")}) {
        if (startsWithAt(pattern, at, marker))
            return marker.size();
    }
    return 0;
}

// formatDateTime asks this before it prints anything, because the marker usually stands after the
// hour it changes. Quoted text is skipped, so a marker inside a literal leaves the 24-hour clock
// on.
bool usesTwelveHourClock(const QString& pattern) {
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (amPmLength(pattern, i) > 0) {
            return true;
        }
    }
    return false;
}

// The marker's length tells the forms apart. For the slash forms the halved length drops the
// slash: "am/pm" has 5 characters, half is 2, giving "am" or "pm"; "a/p" gives one letter.
QString amPmText(const QString& marker, bool beforeNoon, const FormatSettings& settings) {
    if (marker.size() == 4) // "ampm": the locale's own texts
        return beforeNoon ? settings.timeAMString : settings.timePMString;
    // "am/pm" and "a/p" print in the letter case they are written in.
    const qsizetype half = marker.size() / 2;
    return beforeNoon ? marker.left(half) : marker.right(half);
}

// If today is in 2024, base is 1974: 74 becomes 1974 and stays, while 73 becomes 1973, lies before
// base and moves on to 2073.
int centuryYear(int twoDigitYear) {
    const int base = decodeDateTime(today()).year - twoDigitYearWindow;
    int year = base / 100 * 100 + twoDigitYear;
    if (year < base)
        year += 100;
    return year;
}

/// Reads 1 to maxDigits decimal digits; -1 when the text is anything else.
int readNumber(const QString& text, int maxDigits) {
    // The length limit also keeps toInt from overflowing. Signs, blanks and non-ASCII digits are
    // refused by the loop below.
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toInt();
}

/// Day, month and year in the order the short date pattern names them.
std::optional<QDate> readDate(const QString& text, const FormatSettings& settings) {
    const QStringList fields = text.split(settings.dateSeparator);
    if (fields.size() != 3)
        return std::nullopt;
    const QString pattern = settings.shortDatePattern.toLower();
    struct Field {
        QChar letter;
        qsizetype position;
    };
    // Sorting by the first position of each letter turns the pattern into a field order:
    // "dd/mm/yyyy" has 0, 3 and 6, so the text is read as day, month, year.
    Field order[3] = {{QLatin1Char('d'), pattern.indexOf(QLatin1Char('d'))},
                      {QLatin1Char('m'), pattern.indexOf(QLatin1Char('m'))},
                      {QLatin1Char('y'), pattern.indexOf(QLatin1Char('y'))}};
    std::stable_sort(std::begin(order), std::end(order),
                     [](const Field& a, const Field& b) { return a.position < b.position; });
    int day = -1;
    int month = -1;
    int year = -1;
    for (int i = 0; i < 3; ++i) {
        const QString& field = fields.at(i);
        switch (order[i].letter.toLatin1()) {
        case 'd':
            day = readNumber(field, 2);
            break;
        case 'm':
            month = readNumber(field, 2);
            break;
        default:
            year = readNumber(field, 4);
            // The window depends on how many digits were typed, not on the value: "24" gets a
            // century, "0024" stays the year 24.
            if (year >= 0 && field.size() <= 2)
                year = centuryYear(year);
        }
    }
    // The -1 of an unreadable field ends here, as do year 0 and days such as 30 February.
    if (day < 0 || month < 0 || year < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

/// "h:n", "h:n:s" or "h:n:s.z" (the point may also be the decimal separator), optionally
/// followed by am/pm; milliseconds since midnight.
std::optional<int> readTime(QString text, const FormatSettings& settings) {
    int amPm = 0; // 0 none, 1 am, 2 pm
    for (const auto& [word, kind] :
         {std::pair{settings.timeAMString, 1}, std::pair{settings.timePMString, 2},
          std::pair{QStringLiteral("am"), 1}, std::pair{QStringLiteral("pm"), 2}}) {
        // The settings' own texts are tried before the plain words, and the first match wins. An
        // empty text must be skipped, since every string ends with it and the loop would stop
        // there.
        if (!word.isEmpty() && text.endsWith(word, Qt::CaseInsensitive)) {
            text = text.chopped(word.size()).trimmed();
            amPm = kind;
            break;
        }
    }
    QStringList fields = text.split(settings.timeSeparator);
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    int millisecond = 0;
    if (fields.size() == 3) {
        QString& seconds = fields[2];
        // A mark that is absent has index -1, so the larger index is the one that was found.
        const qsizetype point =
            std::max(seconds.indexOf(QLatin1Char('.')), seconds.indexOf(settings.decimalSeparator));
        if (point >= 0) {
            // The digits after the point are a count of milliseconds, not a decimal fraction:
            // "7.5" gives 5, just as a single "z" prints 5 milliseconds.
            millisecond = readNumber(seconds.mid(point + 1), 3);
            // This shortens the entry in fields itself, so the later read of the seconds sees only
            // the whole part.
            seconds.truncate(point);
        }
    }
    int hour = readNumber(fields.at(0), 2);
    const int minute = readNumber(fields.at(1), 2);
    const int second = fields.size() == 3 ? readNumber(fields.at(2), 2) : 0;
    if (amPm != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 am is hour 0, 12 pm is hour 12 and 3 pm is
        // hour 15.
        hour = hour % 12 + (amPm == 2 ? 12 : 0);
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0)
        return std::nullopt;
    return ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
}

} // namespace

// Walks the pattern once; each pass handles a quoted literal, an am/pm marker or a run of one
// letter, and moves i past what it used.
QString formatDateTime(const QString& pattern, DateTime value, const FormatSettings& settings) {
    const DateTimeParts parts = decodeDateTime(value);
    const bool twelveHour = usesTwelveHourClock(pattern);
    const int hour = twelveHour ? (parts.hour % 12 == 0 ? 12 : parts.hour % 12) : parts.hour;
    QString out;
    bool afterHour = false; // an "m" after "h"/"hh" (only literals between) means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // A quote that is never closed makes the rest of the pattern literal.
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // Markers must be recognised before single letters, or the "m" of "am/pm" would print a
        // month or minute and its slash the date separator.
        if (const qsizetype length = amPmLength(pattern, i); length > 0) {
            out += amPmText(pattern.mid(i, length), parts.hour < 12, settings);
            i += length;
            continue;
        }
        const char letter = c.toLower().toLatin1();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c.toLower())
            ++run;
        // "d", "dd", "m", "mm", ... take at most two letters of a run; "yy"/"yyyy" the whole.
        const int width = static_cast<int>(std::min<qsizetype>(run, 2));
        // Whatever a case leaves unused of the run is handled by the next pass, so "dddd" prints
        // the day twice.
        qsizetype used = width;
        switch (letter) {
        case 'd':
            out += padded(parts.day, width);
            break;
        case 'm':
            out += padded(afterHour ? parts.minute : parts.month, width);
            break;
        case 'y':
            used = run;
            out += run <= 2 ? padded(parts.year % 100, 2) : padded(parts.year, 4);
            break;
        case 'h':
            out += padded(hour, width);
            break;
        case 'n':
            out += padded(parts.minute, width);
            break;
        case 's':
            out += padded(parts.second, width);
            break;
        case 'z':
            used = run >= 3 ? 3 : 1;
            out += used == 3 ? padded(parts.millisecond, 3) : QString::number(parts.millisecond);
            break;
        case '/':
            used = 1;
            out += settings.dateSeparator;
            break;
        case ':':
            used = 1;
            out += settings.timeSeparator;
            break;
        default:
            used = 1;
            out += c;
        }
        // Only pattern letters change the flag; separators and literals leave it alone. In "hh:mm
        // dd/mm" the first "mm" follows the hour and prints minutes, then clears the flag, so the
        // second prints the month.
        if (QByteArrayView("dmyhnsz").contains(letter))
            afterHour = letter == 'h';
        i += used;
    }
    return out;
}

QString dateToText(DateTime value, const FormatSettings& settings) {
    return formatDateTime(settings.shortDatePattern, value, settings);
}

QString dateTimeToText(DateTime value, const FormatSettings& settings) {
    QString text = dateToText(value, settings);
    const DateTimeParts parts = decodeDateTime(value);
    // The test uses the decoded parts, already rounded to the millisecond, so a value a tiny
    // fraction off midnight still counts as midnight.
    if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.millisecond != 0)
        text += QLatin1Char(' ') + formatDateTime(settings.longTimePattern, value, settings);
    return text;
}

std::optional<DateTime> textToDateTime(const QString& text, const FormatSettings& settings) {
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    // Without a blank the index is -1, for which left() returns the whole text, so a date alone
    // takes the same path.
    const std::optional<QDate> date = readDate(trimmed.left(blank), settings);
    if (!date)
        return std::nullopt;
    int millisecond = 0;
    if (blank >= 0) {
        const std::optional<int> time = readTime(trimmed.mid(blank + 1).trimmed(), settings);
        if (!time)
            return std::nullopt;
        millisecond = *time;
    }
    // Splits the milliseconds since midnight into clock fields: 49,530,250 becomes 13, 45, 30 and
    // 250.
    return encodeDateTime(date->year(), date->month(), date->day(), millisecond / 3'600'000,
                          millisecond / 60'000 % 60, millisecond / 1000 % 60, millisecond % 1000);
}

} // namespace korva
