// Opening PostgreSQL server connections and the connection they give.
#include "platform/data/postgresql/PostgresDriver.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/postgresql/PostgresHandles.h"
#include "platform/data/postgresql/PostgresStatement.h"
#include "platform/data/postgresql/PostgresUri.h"

#include <QByteArray>

#include <vector>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace korva::postgresql {

namespace {

class PostgresConnection final : public DriverConnection {
public:
    explicit PostgresConnection(ConnectionHandle connection)
        : m_connection(std::move(connection)) {}

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    PlaceholderStyle placeholderStyle() const override { return {QStringLiteral("$"), true}; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql) override {
        return std::make_unique<PostgresStatement>(m_connection.get(), sql);
    }
    std::any nativeHandle() const override { return m_connection.get(); }

private:
    ConnectionHandle m_connection;
};

/// libpq's message about a failed connection, with every password it was given masked: the
/// message never quotes one today, and must not start to.
QString connectionFailure(const char* message, const std::vector<QByteArray>& passwords) {
    QString text = QString::fromUtf8(message).trimmed();
    for (const QByteArray& password : passwords) {
        if (!password.isEmpty())
            text.replace(QString::fromUtf8(password), u"********"_s);
    }
    return text;
}

} // namespace

bool acceptsDatabase(QStringView database) {
    return database.startsWith("postgresql://"_L1, Qt::CaseInsensitive) ||
           database.startsWith("postgres://"_L1, Qt::CaseInsensitive);
}

std::unique_ptr<DriverConnection> connect(const Connection& connection) {
    const QByteArray uri = connection.database().toUtf8();
    const QByteArray user = connection.userName().toUtf8();
    const QByteArray password = connection.password().toUtf8();
    // Read first with libpq's own parser: its message about a malformed URI quotes the URI.
    QByteArray uriPassword;
    for (const auto& [keyword, value] : uriOptions(uri)) {
        if (keyword == "password")
            uriPassword = value;
    }
    // Keywords before "dbname" are defaults that the URI may override; those after it win
    // over the URI. ISO dates are what the fetch parses, whatever the server's default.
    std::vector<const char*> keywords{"connect_timeout", "options", "dbname"};
    std::vector<const char*> values{"10", "-c DateStyle=ISO,YMD", uri.constData()};
    if (!user.isEmpty()) {
        keywords.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    keywords.push_back("client_encoding");
    values.push_back("UTF8");
    keywords.push_back(nullptr);
    values.push_back(nullptr);

    ConnectionHandle handle(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (!handle)
        throw DatabaseError(u"Out of memory while connecting to PostgreSQL"_s);
    if (PQstatus(handle.get()) != CONNECTION_OK)
        throw DatabaseError(
            connectionFailure(PQerrorMessage(handle.get()), {password, uriPassword}), u"08001"_s);
    // Notices (a cascade, an implicit index) are no errors and are not for standard error.
    PQsetNoticeProcessor(
        handle.get(), [](void*, const char*) {}, nullptr);
    return std::make_unique<PostgresConnection>(std::move(handle));
}

} // namespace korva::postgresql
