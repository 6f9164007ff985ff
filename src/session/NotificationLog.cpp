// The daily text log that the session module offers to its users.
#include "NotificationLog.h"

#include "platform/core/DateText.h"
#include "platform/core/Errors.h"
#include "platform/core/Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace korva {

namespace {

/// The prefix as a plain file name: it may never lead out of the log folder.
QString safePrefix(const QString& prefix) {
    // An empty prefix gets a default, so the file name never starts with the bare date.
    if (prefix.isEmpty())
        return QStringLiteral("Notificacoes_");
    QString name = prefix;
    // Replacing both separators keeps the result a single path component: "..\x" becomes ".._x".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            c = QLatin1Char('_');
    }
    return name;
}

// A message containing INICIO or FIM is written without a time stamp, and FIM adds a blank line to
// close the block. The match is case-sensitive, and INICIO is tested first, so a message with both
// gets no blank line.
QString lineFor(const QString& message, DateTime when, const FormatSettings& settings) {
    const QString crlf = QStringLiteral("\r\n");
    if (message.contains(QStringLiteral("INICIO")))
        return message + crlf;
    if (message.contains(QStringLiteral("FIM")))
        return message + crlf + crlf;
    return formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), when, settings) +
           QStringLiteral(" - ") + message + crlf;
}

} // namespace

// An empty clock falls back to the program's own; passing one fixes the time that save uses.
NotificationLog::NotificationLog(QString hostFolder, Clock clock)
    : m_hostFolder(std::move(hostFolder))
    , m_clock(clock ? std::move(clock) : Clock(&korva::now)) {}

QString NotificationLog::folder() const {
    const QString host =
        m_hostFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_hostFolder;
    return QDir(host).filePath(QStringLiteral("LogPDV"));
}

// The name holds prefix and day only, so messages of one day with the same prefix share a file.
QString NotificationLog::filePath(const QString& prefix, DateTime when,
                                  const FormatSettings& settings) const {
    return QDir(folder()).filePath(safePrefix(prefix) +
                                   formatDateTime(QStringLiteral("yymmdd"), when, settings) +
                                   QStringLiteral(".txt"));
}

void NotificationLog::save(const QString& message, const QString& prefix,
                           const FormatSettings& settings) const {
    // One reading serves both the file name and the line's stamp, so a message saved around
    // midnight cannot land in another day's file.
    const DateTime when = m_clock();
    // A folder that cannot be created drops the message silently, unlike the later failures, which
    // throw.
    if (!QDir().mkpath(folder()))
        return;
    const QString path = filePath(prefix, when, settings);
    // The log is read with the ANSI code page of the plant's Windows machines.
    const QByteArray bytes = toWindows1252(lineFor(message, when, settings));

    QFile file(path);
    // Append creates a missing file and keeps earlier lines; without the Text flag the CRLF
    // endings are written as they are.
    if (!file.open(QIODevice::Append))
        throw IoError(
            QStringLiteral("Cannot open the log file %1: %2").arg(path, file.errorString()), path);
    // Flushing here brings out errors that buffering would otherwise hide until the close.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw IoError(
            QStringLiteral("Cannot write the log file %1: %2").arg(path, file.errorString()), path);
    file.close();
    // Closing returns nothing, so its failure shows only in the error state.
    if (file.error() != QFileDevice::NoError)
        throw IoError(
            QStringLiteral("Cannot close the log file %1: %2").arg(path, file.errorString()), path);
}

} // namespace korva
