// The start of every test that needs a database of its own on the test server.
#pragma once

#include "PostgresScratchDatabase.h"
#include "platform/data/Connection.h"

#include <gtest/gtest.h>

#include <memory>

namespace korva::test {

/// A scratch database with `connection` pointed at it as its owner; nothing, and the running
/// test marked skipped with the reason, when no server runs (the caller then returns).
inline std::unique_ptr<PostgresScratchDatabase> scratchDatabaseOrSkip(Connection& connection) {
    const auto uri = postgresSuperuserUri();
    if (!uri) {
        [] {
            GTEST_SKIP() << "PostgreSQL is not available: "
                         << postgresUnavailableReason().toStdString();
        }();
        return nullptr;
    }
    auto database = std::make_unique<PostgresScratchDatabase>(*uri);
    database->configure(connection);
    return database;
}

} // namespace korva::test
