// Where the command line takes the database password from.
#include "DatabasePassword.h"

#include "CommandOptions.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva {

// Yields the password from the environment when no file is named, otherwise from the file after
// checking its state. Existence is tested before the file type because isFile() is also false for
// a missing path, which would then get the wrong message.
QString databasePassword(const QString& passwordFile) {
    if (passwordFile.isEmpty())
        return qEnvironmentVariable("KORVA_DB_PASSWORD");
    const QFileInfo info(passwordFile);
    if (!info.exists())
        throw UsageError(u"the password file \"%1\" does not exist"_s.arg(passwordFile));
    if (!info.isFile())
        throw UsageError(u"the password file \"%1\" is not a regular file"_s.arg(passwordFile));
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // One group or other bit is enough to refuse: mode 0640 fails on ReadGroup, 0600 passes.
    if (info.permissions() & others)
        throw UsageError(u"the password file \"%1\" may be used by others than its owner: "
                         "allow only its owner (chmod 600)"_s.arg(passwordFile));
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(
            u"cannot read the password file \"%1\": %2"_s.arg(passwordFile, file.errorString()));
    QByteArray line = file.readLine();
    // Only line ends are cut, so "abc \r\n" yields "abc " with its space.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace korva
