// Output files of the devices: written whole or not at all, and never through a name that
// another user planted.
#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;

namespace korva {

/// The file to write for the output name `fileName`: the name itself when it is new or a
/// regular file, or the file its symbolic links lead to. Refused with a ReportError that names
/// `fileName`, `what` it was to hold ("the PDF file") and why: a name that is not a regular file
/// (a device, a folder, a pipe), and a link that the kernel's protected-symlink rule would not
/// follow, one in a world-writable sticky folder (/tmp) owned by neither the user nor the
/// folder's owner, so that a link planted in a shared folder never makes a run replace another
/// user's file.
QString checkedOutputPath(const QString& fileName, const QString& what);

/// Writes `size` bytes to an open file descriptor. Returns the system's reason for a failure
/// ("No space left on device"), empty on success: Qt's own file classes report a full disk as
/// "Unknown error".
QString writeToDescriptor(int descriptor, const char* data, qint64 size);

/// A file written into a temporary beside it and put in its place by commit(); dropped without
/// commit, it leaves the earlier file as it was. Writes go straight to the file, so a failed
/// write reports the system's reason at once.
class OutputFile {
public:
    /// Checks the name with checkedOutputPath and opens the temporary; throws ReportError.
    OutputFile(QString fileName, QString what);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QIODevice& device();
    /// Replaces the file with what was written. Throws ReportError with the reason.
    void commit();
    /// Throws ReportError "Cannot write <what> "<file>": <the device's last error>".
    [[noreturn]] void failWrite() const;

private:
    QString m_fileName;
    QString m_what;
    class Writer;

    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<Writer> m_writer;
};

} // namespace korva
