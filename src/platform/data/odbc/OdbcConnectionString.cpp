// ODBC connection strings: the attribute syntax with braced values.
#include "platform/data/odbc/OdbcConnectionString.h"

#include "platform/core/Errors.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::odbc {

namespace {

// Converts the connection's database text into an ODBC connection string, and strips passwords
// from that text for display. Text with the scheme below is split into attributes that are passed
// on as written, apart from a replaced UID or PWD; other text becomes the DBQ of the Oracle
// driver. Both building and stripping use the same parser, which keeps semicolons inside braces as
// part of the value. Passwords met on the way are collected so that later messages can be masked.
constexpr QLatin1StringView odbcScheme = "odbc:"_L1;

/// One "KEY=VALUE" of a connection string, as written.
struct Attribute {
    // Trimmed, and empty when the segment has no "=", so such a segment never counts as UID or
    // PWD.
    QString key;
    QString text;
};

bool hasControlCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// The error names only what was being read and never quotes the text, which may hold a password.
void refuseControlCharacters(QStringView text, const QString& what) {
    if (hasControlCharacter(text))
        throw DatabaseError(u"The %1 holds a control character (a line break or NUL)"_s.arg(what));
}

QString braced(QString value) {
    // The closing brace is doubled so that it cannot end the value early: a}b;c becomes {a}}b;c}.
    return u'{' + value.replace(u'}', u"}}"_s) + u'}';
}

/// Plain where the value cannot be mistaken for syntax, braced otherwise.
QString attributeValue(const QString& value) {
    // Surrounding spaces and empty values force braces too, as does any brace or semicolon inside
    // the value.
    const bool plain = !value.isEmpty() && !value.contains(u';') && !value.contains(u'{') &&
                       !value.contains(u'}') && value.trimmed() == value;
    return plain ? value : braced(value);
}

/// Splits at the semicolons outside braced values; inside braces "}}" stands for "}".
std::vector<Attribute> parseAttributes(QStringView text) {
    std::vector<Attribute> attributes;
    qsizetype start = 0;
    bool inBraces = false;
    // Closes the segment that began at start and moves start past the semicolon. Blank segments,
    // as from ";;" or a trailing semicolon, are dropped.
    const auto finish = [&](qsizetype end) {
        const QStringView segment = text.sliced(start, end - start);
        if (!segment.trimmed().isEmpty()) {
            const qsizetype equals = segment.indexOf(u'=');
            // A missing "=" gives -1, which is raised to 0 so that the key becomes empty instead
            // of an invalid slice.
            attributes.push_back(
                {segment.first(std::max<qsizetype>(equals, 0)).trimmed().toString(),
                 segment.toString()});
        }
        start = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inBraces) {
            // A doubled brace is skipped as a pair and the value stays open; only a single "}"
            // closes it.
            if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}')
                ++i;
            else if (c == u'}')
                inBraces = false;
        } else if (c == u'{') {
            inBraces = true;
        } else if (c == u';') {
            finish(i);
        }
    }
    // With an open brace the semicolons after it cannot be told apart from value text, so nothing
    // is returned.
    if (inBraces)
        throw DatabaseError(u"The ODBC connection string has a brace that is never closed"_s);
    finish(text.size());
    return attributes;
}

/// The value of a "KEY=VALUE" segment without its braces.
QString valueOf(const Attribute& attribute) {
    // Only the first "=" separates key and value, so a password may itself contain that sign.
    QString value = attribute.text.mid(attribute.text.indexOf(u'=') + 1).trimmed();
    if (value.startsWith(u'{') && value.endsWith(u'}'))
        value = value.mid(1, value.size() - 2).replace(u"}}"_s, u"}"_s);
    return value;
}

} // namespace

QString oracleDriverName() {
    const QString configured = qEnvironmentVariable(oracleDriverVariable).trimmed();
    return configured.isEmpty() ? defaultOracleDriver() : configured;
}

bool isOdbcConnectionString(QStringView database) {
    return database.startsWith(odbcScheme, Qt::CaseInsensitive);
}

bool isOracleNetServiceName(QStringView database) {
    if (database.trimmed().isEmpty())
        return false;
    // A scheme is a letter and then letters, digits, "+", "-" or "."; "host:1521/service"
    // has a port after its colon, a scheme never does.
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"_s);
    const QRegularExpressionMatch match = scheme.match(database);
    if (!match.hasMatch())
        return true;
    const QString name = match.captured(1).toLower();
    return name == "tcp"_L1 || name == "tcps"_L1;
}

OdbcConnectionString buildConnectionString(QStringView database, const QString& user,
                                           const QString& password, const QString& oracleDriver) {
    // These checks come before any parsing, so they cover both forms of the database text.
    refuseControlCharacters(database, u"database text"_s);
    refuseControlCharacters(user, u"user name"_s);
    refuseControlCharacters(password, u"password"_s);
    OdbcConnectionString result;
    QStringList attributes;
    if (isOdbcConnectionString(database)) {
        for (const Attribute& attribute : parseAttributes(database.sliced(odbcScheme.size()))) {
            const bool isUser = attribute.key.compare("UID"_L1, Qt::CaseInsensitive) == 0;
            const bool isPassword = attribute.key.compare("PWD"_L1, Qt::CaseInsensitive) == 0;
            // The password in the text is recorded even when the argument replaces it, so it is
            // masked in either case.
            if (isPassword)
                result.secrets.append(valueOf(attribute));
            if ((isUser && !user.isEmpty()) || (isPassword && !password.isEmpty()))
                continue;
            attributes.append(attribute.text);
        }
        // Also reached when UID and PWD were the only attributes and both were dropped in favour
        // of the arguments.
        if (attributes.isEmpty())
            throw DatabaseError(u"The ODBC connection string after \"odbc:\" is empty"_s);
    } else {
        refuseControlCharacters(oracleDriver, u"Oracle ODBC driver name"_s);
        attributes.append(u"DRIVER="_s + braced(oracleDriver));
        attributes.append(u"DBQ="_s + attributeValue(database.trimmed().toString()));
    }
    if (!user.isEmpty())
        attributes.append(u"UID="_s + attributeValue(user));
    if (!password.isEmpty()) {
        attributes.append(u"PWD="_s + braced(password));
        // The secret is kept unbraced, as the user typed it.
        result.secrets.append(password);
    }
    result.text = attributes.join(u';');
    return result;
}

QString withoutSecrets(QStringView database) {
    if (isOdbcConnectionString(database)) {
        QStringList kept;
        try {
            for (const Attribute& attribute : parseAttributes(database.sliced(odbcScheme.size()))) {
                if (attribute.key.compare("PWD"_L1, Qt::CaseInsensitive) != 0)
                    kept.append(attribute.text);
            }
        } catch (const DatabaseError&) {
            // Without a clean split the password cannot be located, so everything after the scheme
            // is withheld.
            return odbcScheme.toString();
        }
        return odbcScheme + kept.join(u';');
    }
    // user/password@service: the password runs from the first "/" to the last "@".
    const qsizetype at = database.lastIndexOf(u'@');
    // For "user/p@ss@PLANTA" the first slash and the last "@" are used, which gives "user@PLANTA"
    // although the password holds an "@".
    const qsizetype slash = database.indexOf(u'/');
    if (at > 0 && slash >= 0 && slash < at)
        return database.left(slash).toString() + database.mid(at).toString();
    return database.toString();
}

} // namespace korva::odbc
