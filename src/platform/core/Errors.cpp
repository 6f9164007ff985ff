// Error kinds shared by every layer.
#include "Errors.h"

namespace korva {

DatabaseError::DatabaseError(const QString& message, const QString& sqlState,
                             const QString& statement)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlState(sqlState)
    , m_statement(statement) {}

IoError::IoError(const QString& message, const QString& path)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_path(path) {}

} // namespace korva
