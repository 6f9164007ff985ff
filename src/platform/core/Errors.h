// The error kinds every layer shares.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace korva {

/// An error reported by the database or its driver. The message is the driver's own text;
/// sqlState is the SQLSTATE or native code where the driver has one, statement the SQL text.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, const QString& sqlState = {},
                           const QString& statement = {});
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_sqlState;
    QString m_statement;
};

/// A file could not be created, opened, written or closed. The message says what failed;
/// path is the file concerned.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString& message, const QString& path = {});
    QString message() const { return m_message; }
    QString path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};

/// Ends an event handler quietly: the top-level error display ignores it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

} // namespace korva
