// Owners of libpq's C handles.
#pragma once

#include <memory>

// Declared at global scope to match libpq's own struct tags; inside the namespace they would be
// different types.
struct pg_conn;
struct pg_result;

namespace korva::postgresql {

struct ConnectionCloser {
    void operator()(pg_conn* connection) const;
};
struct ResultClearer {
    // Cell text from PQgetvalue points into the result and dies with it.
    void operator()(pg_result* result) const;
};

using ConnectionHandle = std::unique_ptr<pg_conn, ConnectionCloser>;
using ResultHandle = std::unique_ptr<pg_result, ResultClearer>;

} // namespace korva::postgresql
