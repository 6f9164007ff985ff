// A file written by a library under a temporary name beside its target, put in place when whole.
#include "FileBeside.h"

#include "platform/reporting/devices/OutputFile.h"
#include "platform/reporting/template/ReportError.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// What a new file gets: read and write for all less the process's umask, read from the kernel
/// (setting the umask to learn it would race with other threads); owner only when unknown.
mode_t newFileMode() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0600;
    static const QRegularExpression line(u"^Umask:\\s*([0-7]+)$"_s,
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    bool ok = false;
    const uint mask = match.captured(1).toUInt(&ok, 8);
    return match.hasMatch() && ok ? static_cast<mode_t>(0666u & ~mask) : 0600;
}

} // namespace

FileBeside::FileBeside(const QString& fileName, const QString& what)
    : m_fileName(fileName)
    , m_what(what)
    , m_target(checkedOutputPath(fileName, what))
    , m_temporary(m_target + u".XXXXXX"_s) {
    if (!m_temporary.open())
        throw ReportError(
            u"Cannot write %1 \"%2\": %3"_s.arg(m_what, m_fileName, m_temporary.errorString()));
    m_temporary.close();
}

void FileBeside::commit() {
    const QByteArray temporary = QFile::encodeName(m_temporary.fileName());
    const QByteArray target = QFile::encodeName(m_target);
    struct stat replaced {};
    const mode_t mode =
        ::stat(target.constData(), &replaced) == 0 ? (replaced.st_mode & 07777) : newFileMode();
    if (::chmod(temporary.constData(), mode) != 0 ||
        std::rename(temporary.constData(), target.constData()) != 0)
        throw ReportError(u"Cannot write %1 \"%2\": %3"_s.arg(
            m_what, m_fileName, QString::fromLocal8Bit(std::strerror(errno))));
    m_temporary.setAutoRemove(false);
}

} // namespace korva
