// Opening PostgreSQL server connections and the connection they give.
#include "platform/data/postgresql/PostgresDriver.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/postgresql/PostgresHandles.h"
#include "platform/data/postgresql/PostgresResultWait.h"
#include "platform/data/postgresql/PostgresStatement.h"
#include "platform/data/postgresql/PostgresUri.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace korva::postgresql {

namespace {

class PostgresConnection final : public DriverConnection {
public:
    PostgresConnection(ConnectionHandle connection, StatementControl& control)
        : m_connection(std::move(connection))
        , m_control(control) {
        // Notices (a cascade, an implicit index) are no errors and are not for standard error;
        // the one that matters is the server's goodbye to an idle session.
        PQsetNoticeReceiver(m_connection.get(), &PostgresConnection::onNotice, this);
    }

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    PlaceholderStyle placeholderStyle() const override { return {QStringLiteral("$"), true}; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql) override {
        return std::make_unique<PostgresStatement>(m_connection.get(), sql, m_control);
    }
    std::any nativeHandle() const override { return m_connection.get(); }
    bool sessionLost() override {
        const bool lost = idleSessionLost(m_connection.get());
        return lost || m_serverEndedSession;
    }

private:
    static void onNotice(void* connection, const PGresult* notice) {
        if (isSessionEnding(notice))
            static_cast<PostgresConnection*>(connection)->m_serverEndedSession = true;
    }

    ConnectionHandle m_connection;
    StatementControl& m_control;
    bool m_serverEndedSession = false;
};

/// The longest a connection may take to be made, unless the URI says otherwise.
constexpr std::chrono::seconds defaultConnectTimeout{10};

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

std::unique_ptr<DriverConnection> connect(Connection& connection) {
    const QByteArray uri = connection.database().toUtf8();
    const QByteArray user = connection.userName().toUtf8();
    const QByteArray password = connection.password().toUtf8();
    // Read first with libpq's own parser: its message about a malformed URI quotes the URI.
    QByteArray uriPassword;
    std::chrono::seconds connectTimeout = defaultConnectTimeout;
    for (const auto& [keyword, value] : uriOptions(uri)) {
        if (keyword == "password")
            uriPassword = value;
        // As libpq reads it: whole seconds, at least two; zero or less waits without end.
        if (keyword == "connect_timeout") {
            const int seconds = value.toInt();
            connectTimeout = std::chrono::seconds(seconds <= 0 ? std::numeric_limits<int>::max()
                                                               : std::max(seconds, 2));
        }
    }
    // ISO dates are what the fetch parses, whatever the server's default; the time limit is
    // kept by the server, so that it holds while the client waits.
    QByteArray options = QByteArrayLiteral("-c DateStyle=ISO,YMD");
    if (const auto timeout = connection.statementControl().timeout(); timeout.count() > 0)
        options += " -c statement_timeout=" + QByteArray::number(timeout.count()) + "s";
    // Keywords before "dbname" are defaults that the URI may override; those after it win
    // over the URI. TCP keepalives find a server that went away in about half a minute
    // (idle 10 s, then 4 probes 5 s apart), where the system's defaults take hours.
    std::vector<const char*> keywords{"keepalives",
                                      "keepalives_idle",
                                      "keepalives_interval",
                                      "keepalives_count",
                                      "tcp_user_timeout",
                                      "options",
                                      "dbname"};
    std::vector<const char*> values{
        "1", "10", "5", "4", "30000", options.constData(), uri.constData()};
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

    // Connected step by step on this thread, so that its windows answer and "Cancelar" ends a
    // connection that does not come.
    ConnectionHandle handle(PQconnectStartParams(keywords.data(), values.data(), 1));
    if (!handle)
        throw DatabaseError(u"Out of memory while connecting to PostgreSQL"_s);
    StatementControl& control = connection.statementControl();
    switch (PQstatus(handle.get()) == CONNECTION_BAD
                ? ConnectOutcome::Done
                : waitForConnection(handle.get(), control, connectTimeout)) {
    case ConnectOutcome::Cancelled:
        throw StatementCancelled();
    case ConnectOutcome::TimedOut:
        throw DatabaseError(
            u"The PostgreSQL server did not answer within %1 seconds"_s.arg(connectTimeout.count()),
            u"08001"_s);
    case ConnectOutcome::Done:
        break;
    }
    if (PQstatus(handle.get()) != CONNECTION_OK)
        throw DatabaseError(
            connectionFailure(PQerrorMessage(handle.get()), {password, uriPassword}), u"08001"_s);
    return std::make_unique<PostgresConnection>(std::move(handle), control);
}

} // namespace korva::postgresql
