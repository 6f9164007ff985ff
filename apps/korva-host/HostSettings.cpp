// What korva-host connects with: database, user, password and company.
#include "HostSettings.h"

#include "platform/core/Windows1252.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::host {

namespace {

// Turns the command line and the environment into one HostSettings value, and that value into the
// connection text for the module. Options declares the options once and addTo() registers them, so
// readHostSettings() and hostUsage() agree on what exists. readHostSettings() parses first, then
// collects the values, then checks the database and the company; it throws SettingsError at the
// first problem, so a caller never gets half-read settings.
struct Options {
    QCommandLineOption database{u"database"_s, u"Database URI (KORVA_DB_URI)."_s, u"uri"_s};
    QCommandLineOption user{u"user"_s, u"Database user (KORVA_DB_USER)."_s, u"name"_s};
    QCommandLineOption company{u"company"_s, u"Company code (KORVA_COMPANY)."_s, u"code"_s};
    QCommandLineOption passwordFile{
        u"password-file"_s, u"File whose first line is the database password."_s, u"file"_s};
    QCommandLineOption library{u"library"_s, u"The report module to load."_s, u"path"_s};
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Shows this help."_s};
    QCommandLineOption version{u"version"_s, u"Shows the version."_s};
};

void addTo(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        u"Plays the plant system: loads the report module and opens its report."_s);
    parser.addOptions({options.database, options.user, options.company, options.passwordFile,
                       options.library, options.help, options.version});
}

QString passwordFromFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw SettingsError(
            u"The password file \"%1\" does not exist or is not a regular file."_s.arg(fileName));
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // A single group or other bit is enough to refuse the file: mode 640 fails, while 600 and 400
    // pass.
    if (info.permissions() & others)
        throw SettingsError(u"The password file \"%1\" may be read by others than its owner "
                            "(chmod 600 it)."_s.arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(
            u"Cannot read the password file \"%1\": %2"_s.arg(fileName, file.errorString()));
    // Only the first line counts, and only its line ending goes: spaces around the password stay
    // part of it. An empty file gives an empty password.
    return QString::fromUtf8(file.readLine()).remove(u'\r').remove(u'\n');
}

} // namespace

QByteArray HostSettings::connectionText() const {
    // The three-value arg() substitutes in one pass, so a password such as "x%1" arrives
    // unchanged. Chained arg() calls would replace that %1 too.
    QString text = u"SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3"_s.arg(database, user, password);
    if (!company.isEmpty())
        text += u"\r\nDEFAULT COMPANY="_s + company;
    return toWindows1252(text);
}

HostSettings readHostSettings(const QStringList& arguments,
                              const QProcessEnvironment& environment) {
    const Options options;
    QCommandLineParser parser;
    addTo(parser, options);
    // parse() reports an error by returning false, where process() would end the program itself;
    // this way main() prints the message and picks the exit status.
    if (!parser.parse(arguments))
        throw SettingsError(parser.errorText());
    // Not echoed: a stray argument may well be a password typed where it does not belong.
    if (!parser.positionalArguments().isEmpty())
        throw SettingsError(u"Unexpected argument; the password is never given on the command "
                            "line (use KORVA_DB_PASSWORD or --password-file)."_s);
    const auto pick = [&](const QCommandLineOption& option, const QString& variable) {
        // An option that is given wins even when its value is empty: "--company=" means no company
        // although KORVA_COMPANY is set.
        return parser.isSet(option) ? parser.value(option) : environment.value(variable);
    };
    HostSettings settings;
    settings.database = pick(options.database, u"KORVA_DB_URI"_s);
    settings.user = pick(options.user, u"KORVA_DB_USER"_s);
    settings.company = pick(options.company, u"KORVA_COMPANY"_s);
    settings.library = parser.value(options.library);
    const QString passwordFile = pick(options.passwordFile, u"KORVA_DB_PASSWORD_FILE"_s);
    // A named password file wins over KORVA_DB_PASSWORD, and a file that is refused throws instead
    // of falling back to the variable.
    settings.password = passwordFile.isEmpty() ? environment.value(u"KORVA_DB_PASSWORD"_s)
                                               : passwordFromFile(passwordFile);
    if (settings.database.isEmpty())
        throw SettingsError(u"No database: give --database or set KORVA_DB_URI."_s);
    if (!settings.company.isEmpty()) {
        bool ok = false;
        // Only the check matters here, the company stays text. HostWindow::connectModule()
        // converts it again without looking at the result, so it relies on "12a" being refused
        // here.
        settings.company.toDouble(&ok);
        if (!ok)
            throw SettingsError(u"The company \"%1\" is not a number."_s.arg(settings.company));
    }
    return settings;
}

QString hostUsage() {
    const Options options;
    QCommandLineParser parser;
    addTo(parser, options);
    return parser.helpText();
}

} // namespace korva::host
