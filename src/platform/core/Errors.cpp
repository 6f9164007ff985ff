// Error kinds shared by every layer.
#include "Errors.h"

namespace korva {

// The text is kept twice: the base class holds the bytes for what(), m_message the QString, so
// message() needs no conversion back.
Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

DatabaseError::DatabaseError(const QString& message, const QString& sqlState,
                             const QString& statement)
    : Error(message)
    , m_sqlState(sqlState)
    , m_statement(statement) {}

IoError::IoError(const QString& message, const QString& path)
    : Error(message)
    , m_path(path) {}

} // namespace korva
