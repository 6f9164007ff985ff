// The small pieces of PDF syntax the writer emits: numbers, strings, names and dates.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace korva::pdf {

/// PDF user space is in points, the page model in millimetres.
constexpr double pointsPerMm = 72.0 / 25.4;
/// Fonts are read at this pixel size, so design advances come in thousandths of an em: the unit
/// of PDF font widths and of TJ adjustments.
constexpr double emUnits = 1000.0;

/// Appends a number with at most `decimals` decimals (trailing zeros dropped), as PDF content
/// streams carry thousands of them per page: this skips locale-aware formatting.
void appendNumber(QByteArray& out, double value, int decimals = 2);
/// The most bytes writeFixedBackward() writes.
constexpr int maxFixedLength = 21;
/// Writes `scaled` / 10^decimals as appendNumber() writes it, backwards into the bytes that end
/// at `end`; returns where it starts. For numbers already counted in hundredths or thousandths,
/// and for writing several at once.
char* writeFixedBackward(char* end, std::int64_t scaled, int decimals);

/// Appends a 16-bit value as four hex digits (a glyph id in an Identity-H string).
void appendHex4(QByteArray& out, quint32 value);

/// Appends a 16-bit glyph id as two bytes of a literal string (between parentheses), escaped
/// where the string's syntax needs it: half the size of its hex form.
void appendGlyphBytes(QByteArray& out, quint32 glyph);

/// A text string (document information, bookmarks): printable ASCII as a literal string,
/// anything else as UTF-16BE with its byte-order mark, in hex.
QByteArray textString(const QString& text);

/// A PDF name without the slash: characters outside the regular printable range become #xx.
QByteArray name(const QByteArray& raw);

/// A date in the PDF form D:YYYYMMDDHHmmSS+HH'mm'.
QByteArray date(const QDateTime& moment);

} // namespace korva::pdf
