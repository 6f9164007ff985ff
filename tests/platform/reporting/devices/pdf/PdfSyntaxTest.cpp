/*
 * Checks how PDF numbers, names, text strings and glyph strings are spelled by comparing each
 * helper's output with the exact bytes expected.
 */
#include "platform/reporting/devices/pdf/PdfSyntax.h"

#include <gtest/gtest.h>

using namespace korva::pdf;

namespace {

// Trailing zeros are dropped, so 841.889763 at three decimals becomes 841.89, and a negative value
// that rounds to zero loses its sign.
TEST(PdfSyntaxTest, NumbersAreShortAndRoundedAwayFromHalves) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0, 2, "0"},
        {-0.004, 2, "0"},
        {12.0, 2, "12"},
        {-1.5, 2, "-1.5"},
        {1234.567, 2, "1234.57"},
        {0.05, 2, "0.05"},
        {841.889763, 3, "841.89"},
        {0.2834, 3, "0.283"},
        {2.675, 0, "3"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        appendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, QByteArray(c.text)) << c.value;
    }
}

// Plain ASCII text stays a literal string with parentheses and backslashes escaped. A character
// beyond ASCII or a line feed switches the whole text to hexadecimal UTF-16 with a byte order
// mark.
TEST(PdfSyntaxTest, NamesAndTextStringsEscapeWhatPdfCannotCarry) {
    EXPECT_EQ(name("Liberation Sans(Bold)#1"), QByteArray("Liberation#20Sans#28Bold#29#231"));
    EXPECT_EQ(textString(QStringLiteral(u"Aç")), QByteArray("<FEFF004100E7>"));
    EXPECT_EQ(textString(QStringLiteral(u"OP: 7 (a\\b)")), QByteArray("(OP: 7 \\(a\\\\b\\))"));
    EXPECT_EQ(textString(QStringLiteral(u"a\nb")), QByteArray("<FEFF0061000A0062>"));
}

TEST(PdfSyntaxTest, GlyphIdsAreTwoBytesWithTheStringDelimitersAndCarriageReturnEscaped) {
    const struct {
        quint32 glyph;
        // Glyph 0x0041 needs the explicit length below, because its leading zero byte would
        // otherwise end the literal.
        QByteArray bytes;
    } cases[] = {
        {0x0041, QByteArray("\0A", 2)},   {0x2829, QByteArray("\\(\\)")},
        {0x5C0D, QByteArray("\\\\\\r")},  {0x0A0C, QByteArray("\n\f")},
        {0xFFFF, QByteArray("\xFF\xFF")},
    };
    for (const auto& c : cases) {
        QByteArray out;
        appendGlyphBytes(out, c.glyph);
        EXPECT_EQ(out, c.bytes) << c.glyph;
    }
}

} // namespace
