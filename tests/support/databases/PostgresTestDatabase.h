// The PostgreSQL target of the data-layer tests that run on every database.
#pragma once

#include "TestDatabases.h"

namespace korva::test {

/// A scratch database on the test server, or nullptr when none runs.
std::unique_ptr<TestDatabase> makePostgresTestDatabase();
/// The same, reached through the ODBC driver and psqlODBC.
std::unique_ptr<TestDatabase> makeOdbcPostgresTestDatabase();

} // namespace korva::test
