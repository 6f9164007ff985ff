// The error the plant database tooling raises: a one-line message a person can act on.
#pragma once

#include <QString>

#include <stdexcept>

namespace korva::plantdb {

class PlantDbError : public std::runtime_error {
public:
    explicit PlantDbError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva::plantdb
