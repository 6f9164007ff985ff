// Freeing ODBC handles.
#include "platform/data/odbc/OdbcHandles.h"

#include <sql.h>

namespace korva::odbc {

void EnvironmentFreer::operator()(void* handle) const {
    SQLFreeHandle(SQL_HANDLE_ENV, handle);
}

void ConnectionFreer::operator()(void* handle) const {
    // Fails harmlessly on a handle that never connected.
    SQLDisconnect(handle);
    SQLFreeHandle(SQL_HANDLE_DBC, handle);
}

void StatementFreer::operator()(void* handle) const {
    SQLFreeHandle(SQL_HANDLE_STMT, handle);
}

} // namespace korva::odbc
