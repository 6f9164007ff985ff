// Opening ODBC connections and the connection they give.
#include "platform/data/odbc/OdbcDriver.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/odbc/OdbcConnectionString.h"
#include "platform/data/odbc/OdbcDiagnostics.h"
#include "platform/data/odbc/OdbcHandles.h"
#include "platform/data/odbc/OdbcStatement.h"

#include <any>
#include <optional>

#include <sql.h>
#include <sqlext.h>

using namespace Qt::StringLiterals;

namespace korva::odbc {

namespace {

/// Seconds a connection attempt may take before the driver gives up.
constexpr SQLULEN loginTimeoutSeconds = 10;
/// psqlODBC reports a numeric without declared precision as 28 digits.
constexpr quint64 psqlodbcUnknownNumericSize = 28;

// Owns the environment and connection handles that connect() opened and hands the connection
// handle, the driver traits and the statement control to each statement it prepares.
class OdbcConnection final : public DriverConnection {
public:
    OdbcConnection(EnvironmentHandle environment, ConnectionHandle connection, Dialect dialect,
                   const OdbcDriverTraits& traits, StatementControl& control)
        : m_environment(std::move(environment))
        , m_connection(std::move(connection))
        , m_dialect(dialect)
        , m_traits(traits)
        , m_control(control) {}

    Dialect dialect() const override { return m_dialect; }
    PlaceholderStyle placeholderStyle() const override { return {u"?"_s, false}; }
    std::unique_ptr<DriverStatement> prepare(const QString& sql) override {
        // The statement gets the bare handle without ownership, so it must be gone before this
        // connection is destroyed.
        return std::make_unique<OdbcStatement>(m_connection.get(), sql, m_traits, m_control);
    }
    std::any nativeHandle() const override { return SQLHDBC(m_connection.get()); }
    /// The driver's own knowledge, kept from its last call: no round trip to the server.
    bool sessionLost() override {
        // A driver that cannot answer the attribute call counts as not lost, because the call must
        // succeed and report a dead connection.
        SQLUINTEGER dead = SQL_CD_FALSE;
        return SQL_SUCCEEDED(SQLGetConnectAttr(m_connection.get(), SQL_ATTR_CONNECTION_DEAD, &dead,
                                               0, nullptr)) &&
               dead == SQL_CD_TRUE;
    }

private:
    // Declared first, destroyed last: the connection handle belongs to the environment.
    EnvironmentHandle m_environment;
    ConnectionHandle m_connection;
    Dialect m_dialect;
    OdbcDriverTraits m_traits;
    // Held by reference, so the control must outlive this connection.
    StatementControl& m_control;
};

// Reads one text item about the driver or server; a failed call gives an empty string, which
// callers treat as no match.
QString infoText(SQLHDBC connection, SQLUSMALLINT item) {
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(connection, item, text, SQLSMALLINT(sizeof text), &length)))
        return {};
    // The length comes back in bytes, two for each UTF-16 unit, and may exceed the buffer when the
    // text was cut. It is halved and capped at 255 to stay inside the array.
    const qsizetype characters = qMin<qsizetype>(length / 2, qsizetype(std::size(text)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), characters);
}

// The whole name must match, without regard to letter case; an empty or different name gives no
// dialect, and connect() then refuses the server.
std::optional<Dialect> dialectOf(const QString& dbmsName) {
    if (dbmsName.compare("Oracle"_L1, Qt::CaseInsensitive) == 0)
        return Dialect::Oracle;
    if (dbmsName.compare("PostgreSQL"_L1, Qt::CaseInsensitive) == 0)
        return Dialect::PostgreSQL;
    return std::nullopt;
}

} // namespace

bool acceptsDatabase(QStringView database) {
    return isOdbcConnectionString(database) || isOracleNetServiceName(database);
}

// Builds the connection string, opens the handles, connects and then asks the server and driver
// what they are. Each raw handle goes to its owner right after allocation, so an exception at any
// later step frees what was opened so far.
std::unique_ptr<DriverConnection> connect(Connection& connection) {
    const QString database = connection.database();
    const bool oracleName = !isOdbcConnectionString(database);
    const QString oracleDriver = oracleDriverName();
    // This can throw for malformed text, and it does so before any ODBC handle exists.
    const OdbcConnectionString target =
        buildConnectionString(database, connection.userName(), connection.password(), oracleDriver);

    SQLHENV rawEnvironment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &rawEnvironment)))
        throw DatabaseError(u"Cannot start the ODBC driver manager"_s);
    EnvironmentHandle environment(rawEnvironment);
    // The version must be declared before a connection handle can be allocated from the
    // environment. It also decides which SQLSTATEs and date type codes the driver manager reports.
    SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0);
    SQLHDBC rawConnection = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment.get(), &rawConnection)))
        throw odbcError(SQL_HANDLE_ENV, environment.get(), u"Cannot make an ODBC connection"_s);
    ConnectionHandle handle(rawConnection);
    // The login timeout takes effect only when set before connecting. The result is not checked,
    // so a driver that does not support it still gets to connect.
    SQLSetConnectAttr(handle.get(), SQL_ATTR_LOGIN_TIMEOUT, SQLPOINTER(loginTimeoutSeconds), 0);

    // SQL_DRIVER_NOPROMPT makes incomplete attributes an error instead of opening a dialog.
    const SQLRETURN rc = SQLDriverConnectW(
        handle.get(), nullptr,
        const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(target.text.utf16())), SQL_NTS,
        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostics belong to the handle, so they are read while it is still alive; the
        // throws below free it. The masked secrets include any password found in the database text
        // itself.
        const DatabaseError error = odbcError(SQL_HANDLE_DBC, handle.get(),
                                              u"Cannot connect through ODBC"_s, target.secrets);
        // A driver that is not installed under the configured name is the usual first failure
        // of a new deployment.
        const bool noDriver = error.message().contains("[Driver Manager]"_L1);
        // The hint is given only for service names, because an "odbc:" string chooses its own
        // driver and the environment variable has no effect on it.
        if (oracleName && noDriver)
            throw DatabaseError(error.message() +
                                    u" (the Oracle ODBC driver is looked up as \"%1\"; set %2 to "
                                    "the name it is registered under)"_s.arg(
                                        oracleDriver, QLatin1StringView(oracleDriverVariable)),
                                error.sqlState());
        throw error;
    }

    // The dialect comes from the server's own answer, since an "odbc:" string does not tell which
    // kind of server it reaches.
    const QString dbmsName = infoText(handle.get(), SQL_DBMS_NAME);
    const std::optional<Dialect> dialect = dialectOf(dbmsName);
    if (!dialect)
        throw DatabaseError(u"The ODBC data source is a \"%1\" server; the module works with "
                            "Oracle and PostgreSQL only"_s.arg(dbmsName));
    OdbcDriverTraits traits;
    // If the driver does not answer, the trait keeps its default.
    SQLUINTEGER extensions = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(handle.get(), SQL_GETDATA_EXTENSIONS, &extensions, 0, nullptr)))
        traits.getDataExtensions = extensions;
    if (infoText(handle.get(), SQL_DRIVER_NAME).startsWith("psqlodbc"_L1, Qt::CaseInsensitive))
        traits.unknownDecimalSize = psqlodbcUnknownNumericSize;
    return std::make_unique<OdbcConnection>(std::move(environment), std::move(handle), *dialect,
                                            traits, connection.statementControl());
}

} // namespace korva::odbc
