// Where the deployment keeps the database role password, and how the database stores it.
#pragma once

#include "platform/core/Errors.h"

#include <QString>

#include <optional>

namespace korva::plantdb {

/// The role password is configured but cannot be used; the message says why and never
/// contains the password.
class RolePasswordError : public Error {
public:
    using Error::Error;
};

/// The deployment's role password: the environment variable KORVA_ROLE_PASSWORD, else the
/// file named by KORVA_ROLE_PASSWORD_FILE, else ~/.config/korva/role-password when it exists;
/// nothing when none is configured. Throws RolePasswordError for a file that is missing
/// (when named), unreadable, readable or writable by anyone but its owner, or empty.
std::optional<QString> configuredRolePassword();

/// The first line of a role password file, checked as configuredRolePassword() checks it.
QString readRolePasswordFile(const QString& path);

/// What the database keeps instead of the password: the lowercase hex SHA-256 of the salt
/// followed by the password, both as UTF-8.
QString rolePasswordHash(const QString& salt, const QString& password);
/// 32 random hex digits from the system's random source.
QString newRolePasswordSalt();

} // namespace korva::plantdb
