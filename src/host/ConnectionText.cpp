// The host's connection text: lines of NAME=VALUE.
#include "ConnectionText.h"

#include "platform/core/Windows1252.h"

#include <QRegularExpression>

namespace korva {

ConnectionText::ConnectionText(const QString& text) {
    // CR LF must come before the lone CR, or each such line end would split twice and add an empty
    // line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.split(lineBreak);
}

ConnectionText ConnectionText::fromHost(const char* text) {
    return ConnectionText(text ? fromWindows1252(QByteArray(text)) : QString());
}

QString ConnectionText::value(QStringView key) const {
    for (const QString& line : m_lines) {
        // Only the first "=" divides the line, so "NAME=a=b" yields "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

} // namespace korva
