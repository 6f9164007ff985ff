// The error kinds every layer shares.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace korva {

/// What every error of the module and its programs is: a message a person can act on. Each
/// kind of error derives from it, so the places that show errors catch this one type.
/// what() gives the message in UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

/// An error reported by the database or its driver. The message is the driver's own text;
/// sqlState is the SQLSTATE or native code where the driver has one, statement the SQL text.
class DatabaseError : public Error {
public:
    explicit DatabaseError(const QString& message, const QString& sqlState = {},
                           const QString& statement = {});
    QString sqlState() const { return m_sqlState; }
    QString statement() const { return m_statement; }

private:
    QString m_sqlState;
    QString m_statement;
};

/// A file could not be created, opened, written or closed. The message says what failed;
/// path is the file concerned.
class IoError : public Error {
public:
    explicit IoError(const QString& message, const QString& path = {});
    QString path() const { return m_path; }

private:
    QString m_path;
};

/// Ends an event handler quietly: the top-level error display ignores it. Not an Error: it
/// carries no message and nobody is shown anything.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

} // namespace korva
