// The host's connection text: lines of NAME=VALUE.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korva {

/// Lines end at CR LF, a lone CR or a lone LF. A line's name is everything before its first
/// "=", nothing trimmed (so "SERVER NAME =" does not name "SERVER NAME"); its value is the
/// rest of the line. Names match without regard to letter case and the first matching line
/// wins; lines without "=" never match.
class ConnectionText {
public:
    explicit ConnectionText(const QString& text);
    /// Text in the host's 8-bit code page (Windows-1252), zero-terminated; null reads as empty.
    static ConnectionText fromHost(const char* text);

    /// The value of the first line named `key`; empty when no line is.
    QString value(QStringView key) const;

private:
    QStringList m_lines;
};

} // namespace korva
