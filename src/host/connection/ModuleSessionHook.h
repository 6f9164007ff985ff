// What prepares every new session of the module's connection.
#pragma once

#include "platform/data/SessionHook.h"

#include <QString>

#include <functional>

namespace korva {

/// On every new session: the plant's functions first when the session is on the SQLite
/// stand-in (the plant's own server keeps them), then the session set-up: role, language
/// settings, company from the connection's "DEFAULT COMPANY".
class ModuleSessionHook final : public SessionHook {
public:
    using RolePasswordSource = std::function<QString()>;

    /// rolePassword: read on every session; the deployment's setting by default.
    explicit ModuleSessionHook(RolePasswordSource rolePassword = {});

    void sessionOpened(Connection& connection) override;

private:
    RolePasswordSource m_rolePassword;
};

} // namespace korva
