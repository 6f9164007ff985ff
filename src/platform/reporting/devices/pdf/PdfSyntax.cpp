/*
 * Turns values into PDF tokens. The append functions add to a caller's buffer, while textString(),
 * name() and date() return finished tokens. Numbers take one path: appendNumber() scales and
 * rounds to an integer and writeFixedBackward() turns that into digits, so the output is the same
 * whichever of the two a caller uses.
 */
#include "PdfSyntax.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace korva::pdf {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendHexByte(QByteArray& out, unsigned value) {
    out.append(hexDigits[(value >> 4) & 0xF]);
    out.append(hexDigits[value & 0xF]);
}

} // namespace

namespace {

constexpr std::array<std::int64_t, 5> scales{1, 10, 100, 1000, 10000};

} // namespace

// Rounds at the last decimal kept: 12.345678 at two decimals becomes 1235, then 12.35. A small
// negative that rounds to 0 is written without a minus sign. `decimals` has to be 0 to 4, the
// range of `scales`; at() throws beyond it.
void appendNumber(QByteArray& out, double value, int decimals) {
    const std::int64_t scale = scales.at(static_cast<std::size_t>(decimals));
    // Written backwards into a local buffer and appended at once: pages carry thousands.
    char digits[maxFixedLength];
    char* end = digits + sizeof digits;
    const char* start =
        writeFixedBackward(end, std::llround(value * static_cast<double>(scale)), decimals);
    out.append(start, end - start);
}

// Digits come off the low end: -1250 at two decimals skips the last 0, then writes 5, the point,
// 12 and the sign, giving -12.5. A 5 gives 0.05, as zeros left of a written decimal stay.
char* writeFixedBackward(char* end, std::int64_t scaled, int decimals) {
    char* start = end;
    const bool negative = scaled < 0;
    // Negated as unsigned, since the smallest 64-bit value has no positive counterpart.
    std::uint64_t rest =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    // The decimals from the last, trailing zeros left out; then the whole part.
    bool fraction = false;
    for (int place = 0; place < decimals; ++place) {
        const auto digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
        fraction = fraction || digit != '0';
        if (fraction)
            *--start = digit;
    }
    if (fraction)
        *--start = '.';
    do {
        *--start = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        *--start = '-';
    return start;
}

void appendHex4(QByteArray& out, quint32 value) {
    appendHexByte(out, (value >> 8) & 0xFF);
    appendHexByte(out, value & 0xFF);
}

// The two bytes are escaped one by one: glyph 0x0028 becomes 00, a backslash and 28.
void appendGlyphBytes(QByteArray& out, quint32 glyph) {
    for (const auto byte :
         {static_cast<char>((glyph >> 8) & 0xFF), static_cast<char>(glyph & 0xFF)}) {
        // A reader would turn a bare carriage return into a line feed.
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            out.append('\\');
            out.append(byte);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        default:
            out.append(byte);
        }
    }
}

QByteArray textString(const QString& text) {
    const bool printableAscii = std::all_of(text.begin(), text.end(), [](QChar unit) {
        return unit.unicode() >= 0x20 && unit.unicode() < 0x7F;
    });
    if (printableAscii) {
        QByteArray out("(");
        for (const QChar unit : text) {
            if (unit == u'\\' || unit == u'(' || unit == u')')
                out.append('\\');
            out.append(static_cast<char>(unit.unicode()));
        }
        out.append(')');
        return out;
    }
    QByteArray out("<FEFF");
    for (const QChar unit : text)
        appendHex4(out, unit.unicode());
    out.append('>');
    return out;
}

QByteArray name(const QByteArray& raw) {
    QByteArray out;
    for (const char byte : raw) {
        const auto code = static_cast<unsigned char>(byte);
        // The # itself is escaped too, or a reader would take it for the start of a code.
        const bool regular =
            code > 0x20 && code < 0x7F && !QByteArray("#()<>[]{}/%").contains(byte);
        if (regular) {
            out.append(byte);
        } else {
            out.append('#');
            appendHexByte(out, code);
        }
    }
    return out;
}

QByteArray date(const QDateTime& moment) {
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    // The sign is taken from the whole offset, so -30 minutes gives -00'30' although its hours are
    // zero.
    const int magnitude = std::abs(offsetMinutes);
    return "D:" + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           (offsetMinutes < 0 ? '-' : '+') +
           QByteArray::number(magnitude / 60).rightJustified(2, '0') + '\'' +
           QByteArray::number(magnitude % 60).rightJustified(2, '0') + '\'';
}

} // namespace korva::pdf
