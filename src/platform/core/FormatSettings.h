// Number and date formatting settings, as the module's locale gives them.
#pragma once

#include <QChar>
#include <QString>

class QLocale;

namespace korva {

/// Separators and patterns used by every default conversion between numbers, dates and text.
/// Date and time patterns use the letters d, m, y, h, n (minutes), s, z and "am/pm"; an "m"
/// right after an "h" means minutes; "/" stands for dateSeparator and ":" for timeSeparator.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDatePattern = QStringLiteral("dd/mm/yyyy");
    QString longTimePattern = QStringLiteral("hh:nn:ss");
    /// Texts of the "ampm" pattern letter.
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");

    /// The Brazilian settings (comma decimal, full-stop grouping, dd/mm/yyyy, hh:nn:ss).
    static FormatSettings brazilian();
    /// Separators and long time pattern of the system locale; short date pattern "dd/mm/yyyy".
    static FormatSettings fromSystemLocale();
    /// As fromSystemLocale, for any locale.
    static FormatSettings fromLocale(const QLocale& locale);
};

/// The module's own settings, initialised from the system locale on first use; never the
/// host's. Mutable so that the module's load (and tests) can set them.
FormatSettings& moduleFormatSettings();

} // namespace korva
