// Output files of the devices: written whole or not at all, and never through a name that
// another user planted.
#include "OutputFile.h"

#include "platform/reporting/template/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Links followed before a name counts as a loop.
constexpr int maxLinks = 8;

[[noreturn]] void refuse(const QString& fileName, const QString& what, const QString& reason) {
    throw ReportError(u"Cannot write %1 \"%2\": %3"_s.arg(what, fileName, reason));
}

/// Whether the kernel's protected-symlink rule follows the link `link` (lstat'ed) that lies
/// in `folder`: always outside world-writable sticky folders; inside one only when the user or
/// the folder's owner owns the link.
bool followable(const struct stat& link, const QString& folder) {
    struct stat parent {};
    if (::stat(QFile::encodeName(folder).constData(), &parent) != 0)
        return false;
    const bool shared = (parent.st_mode & S_ISVTX) && (parent.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == parent.st_uid;
}

} // namespace

QString writeToDescriptor(int descriptor, const char* data, qint64 size) {
    qint64 written = 0;
    while (written < size) {
        const ssize_t count =
            ::write(descriptor, data + written, static_cast<std::size_t>(size - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        written += count;
    }
    return {};
}

QString checkedOutputPath(const QString& fileName, const QString& what) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int links = 0; links <= maxLinks; ++links) {
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            if (errno == ENOENT)
                return path; // a new name
            refuse(fileName, what, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (S_ISREG(status.st_mode))
            return path;
        if (!S_ISLNK(status.st_mode))
            refuse(fileName, what, u"the name is not a regular file"_s);
        const QString folder = QFileInfo(path).absolutePath();
        if (!followable(status, folder))
            refuse(fileName, what,
                   u"it is a symbolic link that another user placed in a shared folder"_s);
        const QString target = QFile::symLinkTarget(path);
        if (target.isEmpty())
            refuse(fileName, what, u"its symbolic link cannot be read"_s);
        path = QDir(folder).absoluteFilePath(target);
    }
    refuse(fileName, what, u"its symbolic links form a loop"_s);
}

/// Writes to the temporary's descriptor, keeping the system's reason for a failed write.
class OutputFile::Writer : public QIODevice {
public:
    explicit Writer(int descriptor)
        : m_descriptor(descriptor) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    /// Why the last write failed; empty when none has.
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const QString reason = writeToDescriptor(m_descriptor, data, size);
        if (reason.isEmpty())
            return size;
        m_reason = reason;
        setErrorString(reason); // for writers that report the device's error
        return -1;
    }

private:
    int m_descriptor;
    QString m_reason;
};

OutputFile::OutputFile(QString fileName, QString what)
    : m_fileName(std::move(fileName))
    , m_what(std::move(what))
    , m_file(std::make_unique<QSaveFile>(checkedOutputPath(m_fileName, m_what))) {
    if (!m_file->open(QIODevice::WriteOnly))
        failWrite();
    m_writer = std::make_unique<Writer>(m_file->handle());
}

OutputFile::~OutputFile() = default;

QIODevice& OutputFile::device() {
    return *m_writer;
}

void OutputFile::commit() {
    if (!m_file->commit())
        failWrite();
}

void OutputFile::failWrite() const {
    refuse(m_fileName, m_what,
           m_writer && !m_writer->reason().isEmpty() ? m_writer->reason() : m_file->errorString());
}

} // namespace korva
