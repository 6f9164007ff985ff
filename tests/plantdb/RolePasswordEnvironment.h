// Sets the role password environment for one test and restores it afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace korva::plantdb::test {

/// Clears KORVA_ROLE_PASSWORD and KORVA_ROLE_PASSWORD_FILE and points HOME at an empty
/// temporary folder, so no password is configured until the test sets one.
class RolePasswordEnvironment {
public:
    RolePasswordEnvironment() {
        for (const char* name : {"KORVA_ROLE_PASSWORD", "KORVA_ROLE_PASSWORD_FILE", "HOME"}) {
            m_saved[name] = qEnvironmentVariableIsSet(name)
                                ? std::optional<QByteArray>(qgetenv(name))
                                : std::nullopt;
            qunsetenv(name);
        }
        qputenv("HOME", m_home.path().toUtf8());
    }
    ~RolePasswordEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    RolePasswordEnvironment(const RolePasswordEnvironment&) = delete;
    RolePasswordEnvironment& operator=(const RolePasswordEnvironment&) = delete;

    QString home() const { return m_home.path(); }

    /// Writes a file with the given content and permissions; returns its path.
    QString writeFile(const QString& relativePath, const QByteArray& content,
                      QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner) {
        const QString path = m_home.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

private:
    QTemporaryDir m_home;
    std::map<const char*, std::optional<QByteArray>> m_saved;
};

} // namespace korva::plantdb::test
