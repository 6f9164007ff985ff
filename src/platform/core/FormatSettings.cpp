// Module format settings and their derivation from a Qt locale.
#include "FormatSettings.h"

#include <QLocale>

namespace korva {

namespace {

bool isPatternLetter(QChar c) {
    return c.isLetter() || c == QLatin1Char('\'') || c.isSpace();
}

/// The first separator character of a Qt date or time format, or fallback when it has none.
QChar firstSeparator(const QString& qtFormat, QChar fallback) {
    for (const QChar c : qtFormat) {
        if (!isPatternLetter(c))
            return c;
    }
    return fallback;
}

/// Rewrites a Qt time format ("HH:mm:ss t", "h:mm:ss AP t") in the module's pattern letters
/// ("hh:nn:ss", "h:nn:ss ampm"); the time zone is dropped and `separator` becomes ':'.
QString timePatternFromQt(const QString& qtFormat, QChar separator) {
    QString pattern;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat.at(i);
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            // Quoted literal; '' inside or outside quotes is one quote character.
            const qsizetype end = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const QString text = end < 0 ? qtFormat.mid(i + 1) : qtFormat.mid(i + 1, end - i - 1);
            pattern +=
                QLatin1Char('"') + (text.isEmpty() ? QStringLiteral("'") : text) + QLatin1Char('"');
            i = end < 0 ? qtFormat.size() : end + 1;
            continue;
        }
        switch (c.toLatin1()) {
        case 'h':
        case 'H':
            pattern += run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            break;
        case 'm':
            pattern += run == 1 ? QStringLiteral("n") : QStringLiteral("nn");
            break;
        case 's':
            pattern += run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            break;
        case 'z':
            pattern += run == 1 ? QStringLiteral("z") : QStringLiteral("zzz");
            break;
        case 'A':
        case 'a':
            pattern += QStringLiteral("ampm");
            if (i + run < qtFormat.size() && qtFormat.at(i + run).toLower() == QLatin1Char('p'))
                ++run;
            break;
        case 't':
            break;
        default:
            pattern += QString(run, c == separator ? QLatin1Char(':') : c);
        }
        i += run;
    }
    return pattern.trimmed();
}

} // namespace

FormatSettings FormatSettings::brazilian() {
    return {};
}

FormatSettings FormatSettings::fromSystemLocale() {
    return fromLocale(QLocale::system());
}

FormatSettings FormatSettings::fromLocale(const QLocale& locale) {
    FormatSettings settings;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (decimal.size() == 1)
        settings.decimalSeparator = decimal.front();
    if (group.size() == 1)
        settings.thousandSeparator = group.front();
    settings.dateSeparator =
        firstSeparator(locale.dateFormat(QLocale::ShortFormat), settings.dateSeparator);
    const QString qtTime = locale.timeFormat(QLocale::LongFormat);
    settings.timeSeparator = firstSeparator(qtTime, settings.timeSeparator);
    settings.longTimePattern = timePatternFromQt(qtTime, settings.timeSeparator);
    settings.timeAMString = locale.amText();
    settings.timePMString = locale.pmText();
    // The module's dates always read day, month, four-digit year, whatever the locale says.
    settings.shortDatePattern = QStringLiteral("dd/mm/yyyy");
    return settings;
}

FormatSettings& moduleFormatSettings() {
    static FormatSettings settings = FormatSettings::fromSystemLocale();
    return settings;
}

} // namespace korva
