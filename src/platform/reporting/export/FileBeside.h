// A file written by a library under a temporary name beside its target, put in place when whole.
#pragma once

#include <QString>
#include <QTemporaryFile>

namespace korva {

/// For writers that insist on a file name of their own (libxlsxwriter): path() names an empty
/// temporary beside the target, which commit() renames over it with the permissions a new or
/// the replaced file would have. Dropped without commit, the temporary goes and the target is
/// left as it was.
class FileBeside {
public:
    /// Checks the name with checkedOutputPath; throws ReportError naming `what` it holds.
    FileBeside(const QString& fileName, const QString& what);

    QString path() const { return m_temporary.fileName(); }
    /// Throws ReportError with the system's reason.
    void commit();

private:
    QString m_fileName;
    QString m_what;
    QString m_target;
    QTemporaryFile m_temporary;
};

} // namespace korva
