/*
 * Finds the configured role password, stopping at the first source that is set, and makes the salt
 * and hash that stand for it in the database.
 */
#include "plantdb/runtime/RolePassword.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

std::optional<QString> configuredRolePassword() {
    // An empty variable counts as unset, so the search goes on.
    const QString fromEnvironment = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString namedFile = qEnvironmentVariable("KORVA_ROLE_PASSWORD_FILE");
    if (!namedFile.isEmpty())
        return readRolePasswordFile(namedFile);
    const QString defaultFile = QDir::homePath() + u"/.config/korva/role-password"_s;
    // Unlike a named file, a missing default file is no error.
    if (QFileInfo::exists(defaultFile))
        return readRolePasswordFile(defaultFile);
    return std::nullopt;
}

QString readRolePasswordFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw RolePasswordError(u"role password file %1 does not exist"_s.arg(path));
    if (!info.isFile())
        throw RolePasswordError(u"role password file %1 is not a regular file"_s.arg(path));
    constexpr auto othersMayUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One group or other bit is enough to refuse the file: mode 0640 fails, 0600 passes.
    if (info.permissions() & othersMayUse) {
        throw RolePasswordError(
            u"role password file %1 is accessible to other users; restrict it with chmod 600"_s.arg(
                path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RolePasswordError(
            u"cannot read role password file %1: %2"_s.arg(path, file.errorString()));
    }
    // Only line ends are cut, so spaces stay part of the password: "abc \r\n" gives "abc ". A
    // blank first line counts as empty even if text follows it.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        throw RolePasswordError(u"role password file %1 is empty"_s.arg(path));
    return QString::fromUtf8(line);
}

// KORVA_SET_ROLE compares this text byte for byte with the stored hash, so changing the letter
// case or the joining order would make existing databases refuse the right password.
QString rolePasswordHash(const QString& salt, const QString& password) {
    const QByteArray digest =
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

QString newRolePasswordSalt() {
    // Four 32-bit words are 16 bytes, which give 32 hex digits.
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex());
}

} // namespace korva::plantdb
