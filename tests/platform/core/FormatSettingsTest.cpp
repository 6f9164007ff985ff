#include "platform/core/FormatSettings.h"

#include "PrintQString.h"
#include "platform/core/DateText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace korva;

namespace {

TEST(FormatSettings, TakesSeparatorsAndLongTimeFromTheLocale) {
    const struct {
        const char* locale;
        char decimal;
        char thousand;
        char date;
        char time;
        const char* longTime;
        const char* timeText; // 2024-03-05 14:07:09
    } cases[] = {
        {"pt_BR", ',', '.', '/', ':', "hh:nn:ss", "14:07:09"},
        {"en_US", '.', ',', '/', ':', "h:nn:ss ampm", "2:07:09 PM"},
        {"de_DE", ',', '.', '.', ':', "hh:nn:ss", "14:07:09"},
        {"fi_FI", ',', ' ', '.', '.', "h:nn:ss", "14.07.09"},
    };
    const DateTime value = encodeDateTime(2024, 3, 5, 14, 7, 9);
    for (const auto& c : cases) {
        const FormatSettings s = FormatSettings::fromLocale(QLocale(QString::fromUtf8(c.locale)));
        EXPECT_EQ(s.decimalSeparator, QLatin1Char(c.decimal)) << c.locale;
        if (c.thousand != ' ') { // Finnish groups with a no-break space
            EXPECT_EQ(s.thousandSeparator, QLatin1Char(c.thousand)) << c.locale;
        }
        EXPECT_EQ(s.dateSeparator, QLatin1Char(c.date)) << c.locale;
        EXPECT_EQ(s.timeSeparator, QLatin1Char(c.time)) << c.locale;
        EXPECT_EQ(s.longTimePattern, QString::fromUtf8(c.longTime)) << c.locale;
        EXPECT_EQ(s.shortDatePattern, QStringLiteral("dd/mm/yyyy")) << c.locale;
        EXPECT_EQ(formatDateTime(s.longTimePattern, value, s), QString::fromUtf8(c.timeText))
            << c.locale;
    }
}

TEST(FormatSettings, ModuleSettingsAreOneMutableInstance) {
    FormatSettings& settings = moduleFormatSettings();
    const FormatSettings saved = settings;
    settings.shortDatePattern = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(dateToText(encodeDateTime(2024, 3, 5)),
              QStringLiteral("2024") + settings.dateSeparator + QStringLiteral("03") +
                  settings.dateSeparator + QStringLiteral("05"));
    settings = saved;
}

} // namespace
