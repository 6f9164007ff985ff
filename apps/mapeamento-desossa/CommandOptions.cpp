// What the command line of mapeamento-desossa asks for.
#include "CommandOptions.h"

#include "platform/reporting/export/TableExport.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Turns the arguments of mapeamento-desossa into a checked CommandOptions value and writes its
// help text. kOptions is the one table of options: addOptions() registers it for both
// parseCommandLine() and commandHelp(). Parsing settles help, version and the archive viewer
// first, since these need no database; the report options follow, with readDates() and
// readOutput() enforcing which of them may go together. A value that cannot be used ends the parse
// with a UsageError. No file, printer or database is touched here.
const QString kDescription =
    u"Renders the deboning mapping report (\"Mapeamento Desossa\") without a window, as the "
    "report form would show it.\n"
    "\n"
    "The output kind follows the file's extension: .pdf for a PDF file, .png for one image per "
    "page (FILE-1.png, FILE-2.png, ...), .raf for a page archive; .xlsx and .csv export the "
    "report's rows instead of its pages (a workbook with the rows, the group totals and the "
    "legend; a CSV file of the rows). --print sends the pages to "
    "the named printer, or to the system's default printer.\n"
    "\n"
    "Choices left out take the form's defaults: the first production line of the list, every "
    "family and every market (\"<Todas>\"), slaughter-date mode on the database server's date, "
    "pieces in sequestration chambers included, chamber shown by its code.\n"
    "\n"
    "The database password is read from the environment variable KORVA_DB_PASSWORD or from the "
    "first line of the file given with --password-file (readable by its owner only); it is "
    "never taken from the command line. The role password comes from the deployment's setting "
    "(KORVA_ROLE_PASSWORD or the owner-only file named by KORVA_ROLE_PASSWORD_FILE).\n"
    "\n"
    "Ctrl-C (SIGINT) or SIGTERM stops the run: the running query is cancelled, no output is "
    "left behind and an earlier file of the same name stays as it was; the exit status is then "
    "130 or 143. KORVA_STATEMENT_TIMEOUT (seconds) bounds every query."_s;

/// The options, in the order --help lists them.
struct Option {
    const char* name;
    // Null marks a plain flag; otherwise the option demands a value, shown under this name in the
    // help.
    const char* valueName;
    const char* description;
};

// The reading functions look options up by these names as literals, so a renamed option must be
// changed there too. --print is a flag because its printer name is optional and a Qt option with a
// value would insist on one; the name therefore arrives as a positional argument.
constexpr Option kOptions[] = {
    {"database", "URI",
     "The plant database: sqlite:PATH, postgresql://..., odbc:CONNECTION-STRING, or an Oracle "
     "net service name. Required."},
    {"user", "NAME", "The database user."},
    {"password-file", "FILE", "Read the database password from the first line of FILE."},
    {"company", "N", "The session's company (the host's current company)."},
    {"line", "ID", "The production line (ID_LINHA_PRODUCAO); default: the first of the list."},
    {"family", "CODE", "The product family (its code); default: every family."},
    {"market", "ID", "The destination market (ID_DESTINO_ABATE); default: every market."},
    {"slaughter-date", "YYYY-MM-DD", "Print the pieces of this slaughter date."},
    {"from", "YYYY-MM-DD[ HH:MM[:SS]]",
     "Print the pieces deboned from this moment (deboning-entry mode; needs --to)."},
    {"to", "YYYY-MM-DD[ HH:MM[:SS]]", "... up to this moment, included."},
    {"chamber", "code|description", "Name the cold chamber by its code (default) or description."},
    {"without-sequestration", nullptr, "Leave out pieces kept in sequestration chambers."},
    {"output", "FILE", "Write the report to FILE (.pdf, .png, .raf, .xlsx or .csv)."},
    {"print", nullptr, "Print the report; a printer name may follow."},
    {"view", "FILE",
     "Open a page archive (.raf) written earlier in the preview window, to read or print it "
     "again; needs no database and excludes every other option."},
    {"quiet", nullptr,
     "Show no progress line (query time, rows, pages, pages per second); it is shown only "
     "when standard error is a terminal."},
    {"help", nullptr, "Show this help."},
    {"version", nullptr, "Show the version and the Qt version the program runs on."},
};

void addOptions(QCommandLineParser& parser) {
    for (const Option& option : kOptions) {
        const QString description = QString::fromUtf8(option.description);
        if (option.valueName)
            parser.addOption({QString::fromLatin1(option.name), description,
                              QString::fromLatin1(option.valueName)});
        else
            parser.addOption({QString::fromLatin1(option.name), description});
    }
}

/// A key or code: a finite number in the C locale.
double number(const QCommandLineParser& parser, const QString& name) {
    const QString text = parser.value(name).trimmed();
    bool ok = false;
    // The C locale makes 12.5 read the same whatever the system's language settings are.
    const double value = QLocale::c().toDouble(text, &ok);
    // The conversion accepts the words "inf" and "nan" as numbers, so finiteness needs its own
    // check.
    if (!ok || !std::isfinite(value))
        throw UsageError(u"--%1 expects a number, not \"%2\""_s.arg(name, parser.value(name)));
    return value;
}

std::optional<double> optionalNumber(const QCommandLineParser& parser, const QString& name) {
    // An empty result means the option was not given, which stays distinct from a given 0.
    if (!parser.isSet(name))
        return std::nullopt;
    return number(parser, name);
}

/// "YYYY-MM-DD", and with allowTime an optional " HH:MM" or " HH:MM:SS".
DateTime dateTime(const QCommandLineParser& parser, const QString& name, bool allowTime) {
    // Groups 1 to 3 are the date, 4 and 5 the hour and minute, 6 the seconds. Hour and minute only
    // come together, so "2024-03-05 14" does not match. The pattern is static so that it is built
    // once.
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"_s);
    const QString text = parser.value(name).trimmed();
    const QRegularExpressionMatch match = pattern.match(text);
    const QString expected = allowTime ? u"YYYY-MM-DD[ HH:MM[:SS]]"_s : u"YYYY-MM-DD"_s;
    // Group 4 is the hour: if it was captured where only a date is allowed, the value is refused
    // and the time is not silently dropped.
    if (!match.hasMatch() || (!allowTime && match.hasCaptured(4)))
        throw UsageError(
            u"--%1 expects a date as %2, not \"%3\""_s.arg(name, expected, parser.value(name)));
    // A group that took no part gives an empty string, which toInt() turns into 0. "2024-03-05
    // 14:30" thus becomes 2024, 3, 5, 14, 30, 0, and a bare date becomes midnight at its start.
    const auto part = [&match](int index) { return match.captured(index).toInt(); };
    // The pattern checks digits, not ranges, so "2024-13-45" gets this far. An invalid_argument
    // from encodeDateTime() is turned into a UsageError, the type this parser reports its errors
    // with.
    try {
        return encodeDateTime(part(1), part(2), part(3), part(4), part(5), part(6));
    } catch (const std::invalid_argument&) {
        throw UsageError(u"--%1: \"%2\" is no valid date or time"_s.arg(name, parser.value(name)));
    }
}

void readDates(const QCommandLineParser& parser, CommandOptions& options) {
    const bool slaughter = parser.isSet(u"slaughter-date"_s);
    const bool from = parser.isSet(u"from"_s);
    const bool to = parser.isSet(u"to"_s);
    if (slaughter && (from || to))
        throw UsageError(u"--slaughter-date and --from/--to exclude each other"_s);
    // True when exactly one of the two is given. With neither, and no slaughter date, all three
    // dates stay unset.
    if (from != to)
        throw UsageError(u"a deboning period needs both --from and --to"_s);
    if (slaughter)
        options.slaughterDate = dateTime(parser, u"slaughter-date"_s, false);
    if (from) {
        options.from = dateTime(parser, u"from"_s, true);
        options.to = dateTime(parser, u"to"_s, true);
        // Equal ends are allowed. As bare dates mean midnight, the same day for --from and --to
        // gives a period of a single moment, not the whole day.
        if (*options.from > *options.to)
            throw UsageError(
                u"the start of the deboning period (%1) is later than its end (%2)"_s.arg(
                    parser.value(u"from"_s), parser.value(u"to"_s)));
    }
}

void readOutput(const QCommandLineParser& parser, CommandOptions& options) {
    const QStringList positional = parser.positionalArguments();
    options.print = parser.isSet(u"print"_s);
    if (options.print) {
        if (parser.isSet(u"output"_s))
            throw UsageError(u"--output and --print exclude each other"_s);
        if (positional.size() > 1)
            throw UsageError(u"--print takes one printer name, not %1"_s.arg(positional.size()));
        // value(0) gives an empty string when the list is empty, which stands for the default
        // printer. Returning here leaves output and outputType empty.
        options.printer = positional.value(0);
        return;
    }
    // Only --print gives a positional argument a meaning; without it a stray word is an error.
    if (!positional.isEmpty())
        throw UsageError(u"unexpected argument \"%1\""_s.arg(positional.first()));
    if (!parser.isSet(u"output"_s))
        throw UsageError(u"say where the report goes: --output FILE or --print [PRINTER]"_s);
    options.output = parser.value(u"output"_s);
    // The type is settled now, so an unknown extension fails during parsing, before the report is
    // run.
    options.outputType = outputTypeForFile(options.output);
    if (options.outputType.isEmpty())
        throw UsageError(
            u"cannot tell the output kind of \"%1\": name a .pdf, .png, .raf, .xlsx or .csv file"_s
                .arg(options.output));
}

} // namespace

QString outputTypeForFile(const QString& fileName) {
    // suffix() takes what follows the last dot, so "mapa.2024.PDF" gives "pdf" and the type "PDF".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"pdf"_s)
        return u"PDF"_s;
    if (suffix == u"png"_s)
        return u"PNG"_s;
    if (suffix == u"raf"_s)
        return u"Archive"_s;
    // Table exports are left to tableKindForFile(); readOutput() treats an empty answer as an
    // unknown kind.
    return tableKindForFile(fileName);
}

CommandOptions parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Makes "-output" mean the same as "--output"; by default Qt would read it as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText());

    CommandOptions options;
    options.help = parser.isSet(u"help"_s);
    options.version = parser.isSet(u"version"_s);
    // Returns before the required options are checked, so --help works alone. An unknown option
    // beside it has already thrown above.
    if (options.help || options.version)
        return options;
    if (parser.isSet(u"view"_s)) {
        options.view = parser.value(u"view"_s);
        if (options.view.trimmed().isEmpty())
            throw UsageError(u"--view expects a page archive file"_s);
        // optionNames() lists each occurrence, so --view given twice is refused as well.
        if (parser.optionNames().size() > 1 || !parser.positionalArguments().isEmpty())
            throw UsageError(u"--view excludes every other option"_s);
        return options;
    }
    // A value of blanks counts as missing, but an accepted one is stored as given, without
    // trimming.
    if (!parser.isSet(u"database"_s) || parser.value(u"database"_s).trimmed().isEmpty())
        throw UsageError(u"--database URI is required"_s);
    options.database = parser.value(u"database"_s);
    options.user = parser.value(u"user"_s);
    // Only the name is kept; the file is not opened here.
    options.passwordFile = parser.value(u"password-file"_s);
    options.company = optionalNumber(parser, u"company"_s);
    options.line = optionalNumber(parser, u"line"_s);
    options.family = optionalNumber(parser, u"family"_s);
    options.market = optionalNumber(parser, u"market"_s);
    readDates(parser, options);

    const QString chamber = parser.value(u"chamber"_s).trimmed().toLower();
    // The case is ignored. When the option is missing or blank, neither branch applies and the
    // default of the struct, the code, stays.
    if (chamber == u"description"_s)
        options.chamber = ChamberDisplay::Description;
    else if (!chamber.isEmpty() && chamber != u"code"_s)
        throw UsageError(u"--chamber is \"code\" or \"description\", not \"%1\""_s.arg(
            parser.value(u"chamber"_s)));
    // The flag is negative and the field positive: giving the option turns off what is on by
    // default.
    options.printSequestration = !parser.isSet(u"without-sequestration"_s);
    options.quiet = parser.isSet(u"quiet"_s);
    readOutput(parser, options);
    return options;
}

QString commandHelp() {
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    addOptions(parser);
    // Declared for the help text only; parseCommandLine() reads positional arguments without it.
    parser.addPositionalArgument(u"PRINTER"_s, u"With --print: the printer to print on."_s,
                                 u"[PRINTER]"_s);
    // The usage line lists the options the way people use them.
    QString text = parser.helpText();
    // With MultilineOption, ^ and $ match at each line, and the dot stops at a line break, so only
    // Qt's own usage line is replaced. Should Qt word that line differently, for example in a
    // translation, nothing matches and its line stays. A backslash followed by a digit in the new
    // text would be taken as a reference to a capture group.
    text.replace(QRegularExpression(u"^Usage: .*$"_s, QRegularExpression::MultilineOption),
                 u"Usage: mapeamento-desossa --database URI [--user NAME] [--company N] "
                 "[--line ID] [--family CODE] [--market ID] (--slaughter-date YYYY-MM-DD | "
                 "--from \"YYYY-MM-DD[ HH:MM[:SS]]\" --to \"...\") "
                 "[--chamber code|description] [--without-sequestration] "
                 "(--output FILE | --print [PRINTER]) [--quiet]\n"
                 "       mapeamento-desossa --view FILE.raf"_s);
    return text;
}

} // namespace korva
