#include "plantdb/runtime/SqlitePlantFunctions.h"

#include "plantdb/runtime/DeploymentSettings.h"
#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/RolePassword.h"
#include "plantdb/runtime/SqliteCalls.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

const char* const roleName = "KORVA_USER";
const char* const invalidRolePassword =
    "ORA-01979: missing or invalid password for role 'KORVA_USER'";

/// What one connection's session keeps.
struct PlantSession {
    QByteArray user;
    std::optional<double> company = 0.0;
    std::optional<QByteArray> clock;
};

using SessionHandle = std::shared_ptr<PlantSession>;

PlantSession& sessionOf(sqlite3_context* context) {
    return **static_cast<SessionHandle*>(sqlite3_user_data(context));
}

QByteArrayView textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
}

void resultText(sqlite3_context* context, QByteArrayView text) {
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* context, double number) {
    if (std::abs(number) < 1e15 && number == std::trunc(number))
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(number));
    else
        sqlite3_result_double(context, number);
}

/// "YYYY-MM-DD[( |T)HH:MM[:SS[.fff]]]" as "YYYY-MM-DD HH:MM:SS"; nothing for other text, a
/// day or time that does not exist, or a time with milliseconds (no stored value has them).
std::optional<QByteArray> normalisedDateTime(QByteArrayView text) {
    const QString value = QString::fromUtf8(text).trimmed();
    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    if (value.size() < 10 || !date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (value.size() > 10) {
        if (value.at(10) != u' ' && value.at(10) != u'T')
            return std::nullopt;
        time = QTime::fromString(value.mid(11), Qt::ISODateWithMs);
        if (!time.isValid() || time.msec() != 0)
            return std::nullopt;
    }
    return QDateTime(date, time).toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
}

/// One statement prepared inside a function call, where nothing may throw: null when it
/// cannot be prepared, with SQLite's message on db.
sqlite::StatementHandle prepareInCall(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // On failure SQLite leaves no statement to finalize.
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return sqlite::StatementHandle(raw);
}

/// The value of a setting in the plant's settings table, or nothing.
std::optional<QByteArray> setting(sqlite3* db, const QString& key) {
    const sqlite::StatementHandle statement =
        prepareInCall(db, "SELECT VALOR FROM main.CONFIGURACAO WHERE CHAVE = ?1");
    if (!statement)
        return std::nullopt;
    sqlite3_stmt* raw = statement.get();
    const QByteArray keyText = key.toUtf8();
    sqlite3_bind_text(raw, 1, keyText.constData(), static_cast<int>(keyText.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_type(raw, 0) == SQLITE_NULL)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                      sqlite3_column_bytes(raw, 0));
}

/// Whether the file holds the plant's settings table: any other SQLite file, an empty one
/// included, is no plant database, whatever password is given.
bool isPlantDatabase(sqlite3* db) {
    const sqlite::StatementHandle statement =
        prepareInCall(db, "SELECT 1 FROM main.sqlite_master"
                          " WHERE type = 'table' AND name = 'CONFIGURACAO'");
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW;
}

bool equalInConstantTime(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// KORVA_SET_ROLE(role, password): the role statement. Only KORVA_USER exists, and only the
// password whose salted hash the settings hold enables it.
void setRole(sqlite3_context* context, int, sqlite3_value** argv) {
    const QByteArrayView role = textArgument(argv[0]);
    if (QString::fromUtf8(role).compare(QLatin1StringView(roleName), Qt::CaseInsensitive) != 0) {
        const QByteArray message = "ORA-01919: role '" + role.toByteArray() + "' does not exist";
        sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(context);
    if (!isPlantDatabase(db)) {
        const QByteArray message = "The database file \"" +
                                   QByteArray(sqlite3_db_filename(db, "main")) +
                                   "\" is not a plant database: it has no plant settings";
        sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
        return;
    }
    const auto salt = setting(db, settingKeys::rolePasswordSalt);
    const auto hash = setting(db, settingKeys::rolePasswordHash);
    const QByteArrayView password = textArgument(argv[1]);
    if (!salt || !hash || password.isEmpty() ||
        !equalInConstantTime(
            rolePasswordHash(QString::fromUtf8(*salt), QString::fromUtf8(password)).toUtf8(),
            *hash)) {
        sqlite3_result_error(context, invalidRolePassword, -1);
        return;
    }
    sqlite3_result_null(context);
}

// KORVA_SET_NLS_PARAMETERS(): the language settings procedure; SQLite has none to set.
void setNlsParameters(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_null(context);
}

// KORVA_PKG_KORVA_SET_EMPRESA(code): the session's company; null clears it.
void setCompany(sqlite3_context* context, int, sqlite3_value** argv) {
    PlantSession& session = sessionOf(context);
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        session.company.reset();
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        session.company = sqlite3_value_double(argv[0]);
        break;
    default:
        sqlite3_result_error(
            context,
            "ORA-06502: PL/SQL: numeric or value error: character to number conversion error", -1);
        return;
    }
    sqlite3_result_null(context);
}

// KORVA_PKG_KORVA_GET_EMPRESA(): the company set in this session, 0 until one is set.
void getCompany(sqlite3_context* context, int, sqlite3_value**) {
    const PlantSession& session = sessionOf(context);
    if (session.company)
        resultNumber(context, *session.company);
    else
        sqlite3_result_null(context);
}

// KORVA_PERMISSAO_EMPRESA(code): 1 when the session user may access the company, else 0.
void companyPermission(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(context);
    const sqlite::StatementHandle statement = prepareInCall(
        db, "SELECT 1 FROM main.USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2");
    if (!statement) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_stmt* raw = statement.get();
    const QByteArray& user = sessionOf(context).user;
    sqlite3_bind_text(raw, 1, user.constData(), static_cast<int>(user.size()), SQLITE_STATIC);
    sqlite3_bind_value(raw, 2, argv[0]);
    sqlite3_result_int(context, sqlite3_step(raw) == SQLITE_ROW ? 1 : 0);
}

// KORVA_USER(): the session's database user, in upper case as the plant's server gives it.
void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    resultText(context, sessionOf(context).user);
}

// KORVA_SYSDATE(): this connection's clock override, else the clock pinned in the settings,
// else the local clock.
void serverClock(sqlite3_context* context, int, sqlite3_value**) {
    const PlantSession& session = sessionOf(context);
    if (session.clock) {
        resultText(context, *session.clock);
        return;
    }
    if (const auto pinned = setting(sqlite3_context_db_handle(context), settingKeys::clock)) {
        if (const auto normalised = normalisedDateTime(*pinned)) {
            resultText(context, *normalised);
            return;
        }
    }
    resultText(context, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8());
}

// KORVA_SET_CLOCK(text): pins this connection's clock; null returns it to the settings or the
// local clock.
void setClock(sqlite3_context* context, int, sqlite3_value** argv) {
    PlantSession& session = sessionOf(context);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        session.clock.reset();
        sqlite3_result_null(context);
        return;
    }
    const auto normalised = normalisedDateTime(textArgument(argv[0]));
    if (!normalised) {
        sqlite3_result_error(context, "ORA-01861: literal does not match format string", -1);
        return;
    }
    session.clock = *normalised;
    sqlite3_result_null(context);
}

/// The last count of TOTAL_ABATIDO_RASTREADO in a statement, kept on its date argument.
struct TracedTotal {
    double line;
    QByteArray date;
    sqlite3_int64 count;
};

// KORVA_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO(line, date): slaughter records of
// the line's company on that slaughter date; 0 for a null line or date. The report asks for
// it on every row with the same bound values, so the count is kept while they stay the same.
void tracedTotal(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const double line = sqlite3_value_double(argv[0]);
    const auto date = normalisedDateTime(textArgument(argv[1]));
    if (!date) {
        sqlite3_result_int(context, 0);
        return;
    }
    if (const auto* kept = static_cast<const TracedTotal*>(sqlite3_get_auxdata(context, 1));
        kept && kept->line == line && kept->date == *date) {
        sqlite3_result_int64(context, kept->count);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(context);
    const sqlite::StatementHandle statement =
        prepareInCall(db, "SELECT COUNT(*) FROM main.REGISTRO_ABATE R"
                          " JOIN main.LINHA_PRODUCAO L ON L.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
                          " WHERE L.ID_LINHA_PRODUCAO = ?1 AND R.DATA_ABATE = ?2");
    if (!statement) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_stmt* raw = statement.get();
    sqlite3_bind_double(raw, 1, line);
    sqlite3_bind_text(raw, 2, date->constData(), static_cast<int>(date->size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    const sqlite3_int64 count = sqlite3_column_int64(raw, 0);
    sqlite3_set_auxdata(context, 1, new TracedTotal{line, *date, count},
                        [](void* p) { delete static_cast<TracedTotal*>(p); });
    sqlite3_result_int64(context, count);
}

// KORVA_SINGLE_ROW(value), an aggregate: the value of the only row, null for no row. It stands
// for Oracle's scalar sub-query, which fails when it yields more than one row where SQLite
// would quietly take the first.
void singleRowStep(sqlite3_context* context, int, sqlite3_value** argv) {
    auto** kept = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, sizeof(void*)));
    if (!kept) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (*kept) {
        sqlite3_result_error(context, "ORA-01427: single-row subquery returns more than one row",
                             -1);
        return;
    }
    *kept = sqlite3_value_dup(argv[0]);
}

void singleRowFinal(sqlite3_context* context) {
    auto** kept = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, 0));
    if (!kept || !*kept) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_value(context, *kept);
    sqlite3_value_free(*kept);
}

struct FunctionDefinition {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
    bool changesSession; ///< never callable from triggers or views
};

const std::array<FunctionDefinition, 9> plantFunctions = {{
    {"KORVA_SET_ROLE", 2, setRole, true},
    {"KORVA_SET_NLS_PARAMETERS", 0, setNlsParameters, true},
    {"KORVA_PKG_KORVA_SET_EMPRESA", 1, setCompany, true},
    {"KORVA_PKG_KORVA_GET_EMPRESA", 0, getCompany, false},
    {"KORVA_PERMISSAO_EMPRESA", 1, companyPermission, false},
    {"KORVA_USER", 0, sessionUser, false},
    {"KORVA_SYSDATE", 0, serverClock, false},
    {"KORVA_SET_CLOCK", 1, setClock, true},
    {"KORVA_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO", 2, tracedTotal, false},
}};

} // namespace

void attachPlantSchemas(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return;
    for (const char* schema :
         {"main", "KORVA", "KORVA_PEC", "KORVA_PCP", "KORVA_MAT", "KORVA_FIS"}) {
        if (std::string_view(schema) != "main" && !sqlite3_db_filename(db, schema)) {
            const sqlite::StatementHandle attach =
                prepareSqlite(db, u"ATTACH DATABASE ?1 AS "_s + QLatin1StringView(schema));
            sqlite3_bind_text(attach.get(), 1, file, -1, SQLITE_STATIC);
            if (sqlite3_step(attach.get()) != SQLITE_DONE)
                throw PlantDbError(u"cannot attach schema %1: %2"_s.arg(QLatin1StringView(schema),
                                                                        sqliteMessage(db)));
        }
        // The schemas are one file, each with a page cache of its own: six caches of SQLite's
        // default 2 MiB kept the same pages over, which the system's file cache serves about as
        // fast (a printed report of 100,000 rows used 5 MiB less, in the same time). The
        // sorter's memory follows main's cache.
        const QByteArray cacheSize = "PRAGMA " + QByteArray(schema) + ".cache_size = -1000";
        sqlite3_exec(db, cacheSize.constData(), nullptr, nullptr, nullptr);
    }
}

void registerPlantFunctions(sqlite3* db, const QString& userName) {
    const auto session = std::make_shared<PlantSession>();
    session->user = userName.toUpper().toUtf8();
    for (const FunctionDefinition& function : plantFunctions) {
        const int flags = SQLITE_UTF8 | (function.changesSession ? SQLITE_DIRECTONLY : 0);
        // Each function holds its own reference to the session, released by SQLite when the
        // function is replaced or the connection closes.
        const int rc = sqlite3_create_function_v2(
            db, function.name, function.arguments, flags, new SessionHandle(session), function.call,
            nullptr, nullptr, [](void* p) { delete static_cast<SessionHandle*>(p); });
        if (rc != SQLITE_OK) {
            throw PlantDbError(u"cannot register the plant function %1: %2"_s.arg(
                QLatin1StringView(function.name), sqliteMessage(db)));
        }
    }
    if (sqlite3_create_function_v2(db, "KORVA_SINGLE_ROW", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, nullptr, singleRowStep, singleRowFinal,
                                   nullptr) != SQLITE_OK) {
        throw PlantDbError(
            u"cannot register the plant function KORVA_SINGLE_ROW: %1"_s.arg(sqliteMessage(db)));
    }
}

void initialisePlantConnection(sqlite3* db, const QString& userName) {
    attachPlantSchemas(db);
    registerPlantFunctions(db, userName);
}

} // namespace korva::plantdb
