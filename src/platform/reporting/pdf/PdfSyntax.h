// The small pieces of PDF syntax the writer emits: numbers, strings, names and dates.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korva::pdf {

/// Appends a number with at most `decimals` decimals (trailing zeros dropped), as PDF content
/// streams carry thousands of them per page: this skips locale-aware formatting.
void appendNumber(QByteArray& out, double value, int decimals = 2);

/// Appends a 16-bit value as four hex digits (a glyph id in an Identity-H string).
void appendHex4(QByteArray& out, quint32 value);

/// A text string for the document information: UTF-16BE with its byte-order mark, in hex.
QByteArray textString(const QString& text);

/// A PDF name without the slash: characters outside the regular printable range become #xx.
QByteArray name(const QByteArray& raw);

/// A date in the PDF form D:YYYYMMDDHHmmSS+HH'mm'.
QByteArray date(const QDateTime& moment);

} // namespace korva::pdf
