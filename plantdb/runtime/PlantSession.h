// Makes a data-layer session a plant session when it opens on SQLite.
#pragma once

#include "platform/data/SessionHook.h"

namespace korva {
class Connection;
}

namespace korva::plantdb {

/// On a new SQLite session of `connection`: attaches the plant schemas and registers the
/// plant's functions for the connection's user name. Does nothing on other drivers, whose
/// servers keep the plant's functions themselves. Throws DatabaseError.
void preparePlantSession(Connection& connection);

/// The session hook of a connection that needs the plant's functions and nothing more.
class PlantSessionHook final : public SessionHook {
public:
    void sessionOpened(Connection& connection) override { preparePlantSession(connection); }
};

} // namespace korva::plantdb
