// Owners of unixODBC's C handles. ODBC handles are untyped pointers; each owner frees its
// handle with the kind it was allocated as.
#pragma once

#include <memory>

namespace korva::odbc {

struct EnvironmentFreer {
    void operator()(void* handle) const;
};
/// Disconnects (when connected) before freeing.
struct ConnectionFreer {
    void operator()(void* handle) const;
};
struct StatementFreer {
    void operator()(void* handle) const;
};

using EnvironmentHandle = std::unique_ptr<void, EnvironmentFreer>;
using ConnectionHandle = std::unique_ptr<void, ConnectionFreer>;
using StatementHandle = std::unique_ptr<void, StatementFreer>;

} // namespace korva::odbc
