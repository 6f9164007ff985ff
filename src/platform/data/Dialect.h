// The SQL dialects the module keeps statements for.
#pragma once

namespace korva {

/// Follows from the driver that opened the connection (for ODBC, from the DBMS it reaches).
enum class Dialect { Oracle, PostgreSQL, SQLite };

} // namespace korva
