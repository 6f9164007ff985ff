/*
 * Parses the command line, runs one command and turns every outcome into output text and an exit
 * status. The entry point registers the options, answers version and help requests, then
 * dispatches to seeding or summarising, which read their own options and choose the SQLite or
 * PostgreSQL routine by the kind of the URI. Errors travel as exceptions up to the entry point,
 * the one place where they are printed and given a status, so the helpers simply throw. Output
 * goes to the streams passed in.
 */
#include "plantdb/tool/PlantdbCommand.h"

#include "plantdb/postgresql/PostgresInspection.h"
#include "plantdb/postgresql/PostgresSeeder.h"
#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/RolePassword.h"
#include "plantdb/sqlite/SqliteInspection.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "plantdb/tool/DatabaseUri.h"
#include "platform/core/ProductVersion.h"

#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

constexpr qint64 maxScale = 50'000'000; // keeps every key within NUMBER(8,0)

const QString usage = u"Usage: plantdb seed --database URI [--scale N] [--seed S]"
                      u" [--end-date YYYY-MM-DD] [--role-password-file FILE]\n"
                      u"       plantdb summary --database URI\n"_s;

// The defaults for scale and seed are repeated here as plain text; the effective ones stand in
// Options, so change both together.
const QString help =
    u"Seeds and summarises the plant database stand-in of the deboning mapping report, on "
    "SQLite or PostgreSQL.\n"
    "\n"
    "Commands:\n"
    "  seed     create the schema and the plant functions, then fill the database with a "
    "generated plant\n"
    "  summary  count the rows of each table\n"
    "  help     show this help\n"
    "\n"
    "Options:\n"
    "  --database URI             sqlite:PATH or postgresql://... (required)\n"
    "  --scale N                  the number of weighings to generate (default 20000)\n"
    "  --seed S                   the generator's seed; the same seed gives the same plant "
    "(default 1)\n"
    "  --end-date YYYY-MM-DD      the last slaughter day of the generated data (default today)\n"
    "  --role-password-file FILE  the role password to store, hashed (default: the "
    "deployment's setting, KORVA_ROLE_PASSWORD or KORVA_ROLE_PASSWORD_FILE)\n"
    "  -h, --help                 show this help\n"
    "  --version                  show the version\n"_s;

/// A command line that cannot be run as given.
class UsageError : public PlantDbError {
public:
    using PlantDbError::PlantDbError;
};

// The same objects are registered with the parser and later used to query it, so a name is spelled
// once. Scale and seed carry defaults, which value() returns when the option is absent; the end
// date and password file have none, and their absence is tested with isSet.
struct Options {
    QCommandLineOption database{u"database"_s, {}, u"URI"_s};
    QCommandLineOption scale{u"scale"_s, {}, u"N"_s, u"20000"_s};
    QCommandLineOption seed{u"seed"_s, {}, u"S"_s, u"1"_s};
    QCommandLineOption endDate{u"end-date"_s, {}, u"YYYY-MM-DD"_s};
    QCommandLineOption rolePasswordFile{u"role-password-file"_s, {}, u"FILE"_s};
    QCommandLineOption help{{u"h"_s, u"help"_s}, {}};
    QCommandLineOption version{u"version"_s, {}};
};

DatabaseUri databaseOption(const QCommandLineParser& parser, const Options& options) {
    if (!parser.isSet(options.database))
        throw UsageError(u"--database is required"_s);
    return parseDatabaseUri(parser.value(options.database));
}

// Converts the option texts to numbers and a date, and throws a UsageError quoting the first one
// that does not fit.
GeneratorConfig generatorConfig(const QCommandLineParser& parser, const Options& options) {
    GeneratorConfig config;
    bool ok = false;
    const QString scale = parser.value(options.scale);
    // The conversion clears ok for text such as 1.5 or a number too large for 64 bits, so ok is
    // tested before the range. Both limits are allowed: 0 and 50000000 pass, -1 and 50000001 do
    // not.
    config.weighings = scale.toLongLong(&ok);
    if (!ok || config.weighings < 0 || config.weighings > maxScale) {
        throw UsageError(
            u"invalid --scale '%1': expected a whole number from 0 to %2"_s.arg(scale).arg(
                maxScale));
    }
    const QString seed = parser.value(options.seed);
    // The seed uses the whole unsigned 64-bit range; a negative or larger number clears ok.
    config.seed = seed.toULongLong(&ok);
    if (!ok)
        throw UsageError(u"invalid --seed '%1': expected a whole number from 0"_s.arg(seed));
    // The day of the run enters the configuration by default, so repeating an earlier run on
    // another day takes --end-date as well as the same seed.
    config.endDate = QDate::currentDate();
    if (parser.isSet(options.endDate)) {
        const QString text = parser.value(options.endDate);
        // A well-formed but impossible date such as 2023-02-30 also gives an invalid QDate and is
        // refused.
        config.endDate = QDate::fromString(text, u"yyyy-MM-dd"_s);
        if (!config.endDate.isValid())
            throw UsageError(u"invalid --end-date '%1': expected YYYY-MM-DD"_s.arg(text));
    }
    return config;
}

// A file named on the command line wins over the configured password. Having neither is an error
// rather than a built-in default, and since the command line itself is well formed it is not a
// UsageError.
QString rolePassword(const QCommandLineParser& parser, const Options& options) {
    if (parser.isSet(options.rolePasswordFile))
        return readRolePasswordFile(parser.value(options.rolePasswordFile));
    if (auto configured = configuredRolePassword())
        return *configured;
    throw PlantDbError(u"no role password configured: set KORVA_ROLE_PASSWORD or"
                       u" KORVA_ROLE_PASSWORD_FILE, create ~/.config/korva/role-password"
                       u" (mode 600) or pass --role-password-file"_s);
}

// Reads every option and the password before touching the database, so a mistake in any of them
// leaves an existing one as it was. The timer starts afterwards and measures the seeding alone.
void seed(const QCommandLineParser& parser, const Options& options, QTextStream& out) {
    const DatabaseUri uri = databaseOption(parser, options);
    const GeneratorConfig config = generatorConfig(parser, options);
    const QString password = rolePassword(parser, options);
    QElapsedTimer timer;
    timer.start();
    if (uri.kind == DatabaseUri::Kind::Sqlite)
        seedSqliteDatabase(uri.target, config, password);
    else
        seedPostgresDatabase(uri.target, config, password);
    // The display name is printed instead of the URI, which may hold a password. Elapsed
    // milliseconds become seconds with one decimal: 1234 gives 1.2.
    out << u"Seeded %1: %2 deboning weighings over %3 days up to %4 (seed %5) in %6 s"_s
               .arg(uri.displayName())
               .arg(config.weighings)
               .arg(plannedDays(config.weighings))
               .arg(config.endDate.toString(Qt::ISODate))
               .arg(config.seed)
               .arg(static_cast<double>(timer.elapsed()) / 1000.0, 0, 'f', 1)
        << Qt::endl;
}

// All counts are fetched before the first line is written, so a failure leaves no partial table in
// the output.
void summary(const QCommandLineParser& parser, const Options& options, QTextStream& out) {
    const DatabaseUri uri = databaseOption(parser, options);
    const auto counts = uri.kind == DatabaseUri::Kind::Sqlite ? sqliteRowCounts(uri.target)
                                                              : postgresRowCounts(uri.target);
    // The longest name sets the width of the first column: beside a name of 11 characters, one of
    // 7 is padded with 4 spaces.
    qsizetype width = 0;
    for (const auto& [table, count] : counts)
        width = std::max(width, table.size());
    out << uri.displayName() << u":\n"_s;
    for (const auto& [table, count] : counts)
        out << u"  "_s << table.leftJustified(width) << u"  "_s << count << u'\n';
    // The lines end in a plain newline, which does not flush, so the buffered text is pushed out
    // here.
    out.flush();
}

} // namespace

int runPlantdb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    Options options;
    QCommandLineParser parser;
    parser.addOptions({options.database, options.scale, options.seed, options.endDate,
                       options.rolePasswordFile, options.help, options.version});
    parser.addPositionalArgument(u"command"_s, u"seed or summary"_s);
    try {
        // parse() only reports a problem, whereas QCommandLineParser's process() would end the
        // program itself and bypass the err stream and the exit status.
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText());
        // Version and help are answered before the command is checked, so they work without one;
        // if both are given, version wins.
        if (parser.isSet(options.version)) {
            out << programVersionText(u"plantdb"_s);
            return 0;
        }
        if (parser.isSet(options.help)) {
            out << usage << u'\n' << help;
            return 0;
        }
        // The program name is not among these, so "plantdb seed" gives one entry, while no command
        // or a second word is refused.
        const QStringList positional = parser.positionalArguments();
        if (positional.size() != 1)
            throw UsageError(u"expected one command, seed or summary"_s);
        const QString command = positional.front();
        if (command == u"seed")
            seed(parser, options, out);
        else if (command == u"summary")
            summary(parser, options, out);
        else if (command == u"help")
            out << usage << u'\n' << help;
        else
            throw UsageError(u"unknown command '%1'"_s.arg(command));
        return 0;
    } catch (const UsageError& error) {
        // UsageError is caught ahead of the broader types, which would otherwise take it and
        // return 1 instead of 2. Only this message points to the help.
        err << u"plantdb: "_s << error.message() << u" (see plantdb help)"_s << Qt::endl;
        return 2;
    } catch (const Error& error) {
        err << u"plantdb: "_s << error.message() << Qt::endl;
        return 1;
    } catch (const std::exception& error) {
        // Exceptions from outside the program's own hierarchy, such as a failed allocation, carry
        // a byte string, read here in the local encoding.
        err << u"plantdb: "_s << QString::fromLocal8Bit(error.what()) << Qt::endl;
        return 1;
    }
}

} // namespace korva::plantdb
