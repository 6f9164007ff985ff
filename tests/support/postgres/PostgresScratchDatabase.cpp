// Scratch databases and roles on the test server.
#include "PostgresScratchDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// A name no other test process uses: identifiers cannot be bound, so they are made of
/// letters and digits only.
QString uniqueName(const QString& prefix) {
    // The random part is padded to eight hex digits: prefix korva_test, process 4711 and value
    // 0x1a2b give korva_test_4711_00001a2b. Prefixes should be lower case, since PostgreSQL folds
    // unquoted identifiers.
    return u"%1_%2_%3"_s.arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

QString randomPassword() {
    // Two 64-bit values, each padded to 16 hex digits, make 32 characters. None is a quote, so
    // createRole() can put the text straight into an SQL literal.
    return u"%1%2"_s.arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
}

} // namespace

QString uriWithDatabase(const QString& uri, const QString& database, bool keepCredentials) {
    QUrl url(uri);
    url.setPath(u"/"_s + database);
    if (!keepCredentials)
        url.setUserInfo(QString());
    return url.toString();
}

QString odbcDatabaseText(const QString& uri) {
    // Path /plant on host db without a port becomes Server=db;Port=5432;Database=plant; the path's
    // leading slash is cut off.
    const QUrl url(uri);
    QString driver = qEnvironmentVariable("KORVA_TEST_ODBC_DRIVER");
    if (driver.isEmpty())
        driver = u"PostgreSQL Unicode"_s;
    // With the cursor fetch the deployment guide recommends: psqlODBC's default holds a whole
    // result in its own memory before the first row is read.
    return u"odbc:DRIVER={%1};Server=%2;Port=%3;Database=%4;UseDeclareFetch=1;Fetch=1000"_s.arg(
        driver, url.host(), QString::number(url.port(5432)), url.path().mid(1));
}

void connectThroughOdbc(Connection& connection, const QString& uri) {
    const QUrl url(uri);
    connection.setDatabase(odbcDatabaseText(uri));
    connection.setUserName(url.userName());
    connection.setPassword(url.password());
}

void runSql(const QString& uri, const QString& sql) {
    // The session ends with this function, so a SET or a temporary table does not carry over to
    // the next call.
    Connection connection;
    connection.setDatabase(uri);
    Query query(connection);
    query.setText(sql);
    query.execSql();
}

std::optional<QString> postgresSuperuserUri() {
    const QString uri = qEnvironmentVariable("KORVA_TEST_POSTGRES_URI");
    // A variable that is set but empty counts as no server, too.
    if (uri.isEmpty())
        return std::nullopt;
    return uri;
}

QString postgresUnavailableReason() {
    const QString reason = qEnvironmentVariable("KORVA_TEST_POSTGRES_SKIP");
    return reason.isEmpty() ? u"KORVA_TEST_POSTGRES_URI is not set (scripts/test starts a "
                              "server and sets it)"_s
                            : reason;
}

PostgresScratchDatabase::PostgresScratchDatabase(const QString& superuserUri)
    : m_superuserUri(superuserUri)
    , m_name(uniqueName(u"korva_test"_s)) {
    // The owner role must exist before CREATE DATABASE can name it.
    m_owner = createRole(u"korva_owner"_s, m_ownerPassword);
    runAsSuperuser(u"CREATE DATABASE %1 OWNER %2"_s.arg(m_name, m_owner));
    m_uri = uriWithDatabase(m_superuserUri, m_name, false);
}

PostgresScratchDatabase::~PostgresScratchDatabase() {
    // An exception leaving a destructor would end the test program.
    try {
        // The database goes first because PostgreSQL refuses to drop a role that still owns
        // objects or holds rights in it. FORCE ends sessions a test left open, which would
        // otherwise block the drop.
        runAsSuperuser(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name));
        for (const QString& role : m_roles)
            runAsSuperuser(u"DROP ROLE IF EXISTS %1"_s.arg(role));
    } catch (...) {
        // The throw-away server is removed after the run; a leftover does no harm.
    }
}

QString PostgresScratchDatabase::superuserUriOfDatabase() const {
    return uriWithDatabase(m_superuserUri, m_name, true);
}

void PostgresScratchDatabase::configure(Connection& connection) const {
    connection.setDatabase(m_uri);
    connection.setUserName(m_owner);
    connection.setPassword(m_ownerPassword);
}

QString PostgresScratchDatabase::createRole(const QString& prefix, QString& password) {
    const QString role = uniqueName(prefix);
    password = randomPassword();
    // CREATE ROLE takes no bound parameters, so name and password are written into the statement;
    // both come from the generators above.
    runAsSuperuser(u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(role, password));
    // Recorded only once the role exists; the destructor drops what is on this list.
    m_roles.append(role);
    return role;
}

void PostgresScratchDatabase::runAsSuperuser(const QString& sql) const {
    // Runs in the database the superuser URI names, not the scratch one, since a session cannot
    // drop the database it is connected to.
    runSql(m_superuserUri, sql);
}

} // namespace korva::test
