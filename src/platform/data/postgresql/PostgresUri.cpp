// Reading libpq URIs with libpq's own parser, so that what we show is what libpq connects to.
#include "platform/data/postgresql/PostgresUri.h"

#include "platform/core/Errors.h"

#include <QUrl>

#include <algorithm>
#include <cctype>
#include <memory>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace korva::postgresql {

namespace {

struct OptionsFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
struct MessageFree {
    void operator()(char* message) const { PQfreemem(message); }
};

/// libpq's message about a malformed URI without the piece of the URI it quotes at its end
/// (the URI itself, a query parameter, a percent-encoded token): any of them may hold the
/// password. What stays names the fault and its position.
QString withoutQuotedText(const char* message) {
    QString text = QString::fromUtf8(message).trimmed();
    const qsizetype quote = text.lastIndexOf(uR"(: ")"_s);
    return quote < 0 ? text : text.left(quote);
}

/// Options that name where to connect, written in the URI's authority and path when they can.
bool isAddressOption(QByteArrayView keyword) {
    return keyword == "user" || keyword == "host" || keyword == "port" || keyword == "dbname";
}

/// An IPv6 address, which the authority holds in brackets: hex digits, colons and dots only.
bool isIpv6Address(const QByteArray& host) {
    return host.contains(':') && std::all_of(host.begin(), host.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

QByteArray encoded(const QByteArray& value) {
    return QUrl::toPercentEncoding(QString::fromUtf8(value));
}

} // namespace

std::vector<std::pair<QByteArray, QByteArray>> uriOptions(QByteArrayView uri) {
    const QByteArray text = uri.toByteArray();
    char* rawMessage = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(text.constData(), &rawMessage));
    const std::unique_ptr<char, MessageFree> message(rawMessage);
    if (!options)
        throw DatabaseError(message ? u"The PostgreSQL URI of the database is malformed: %1"_s.arg(
                                          withoutQuotedText(message.get()))
                                    : u"Out of memory while reading the PostgreSQL URI"_s);
    std::vector<std::pair<QByteArray, QByteArray>> found;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (option->val)
            found.emplace_back(option->keyword, option->val);
    }
    return found;
}

QString uriWithoutPassword(QStringView uri) {
    const qsizetype schemeEnd = uri.indexOf(u"://");
    const QString scheme = schemeEnd < 0 ? QString() : uri.left(schemeEnd + 3).toString();
    std::vector<std::pair<QByteArray, QByteArray>> options;
    try {
        options = uriOptions(uri.toUtf8());
    } catch (const DatabaseError&) {
        return scheme;
    }
    const auto value = [&options](QByteArrayView keyword) {
        for (const auto& [key, text] : options) {
            if (key == keyword)
                return text;
        }
        return QByteArray();
    };
    const QByteArray user = value("user");
    const QByteArray host = value("host");
    const QByteArray port = value("port");
    // Several hosts, a socket folder, or a colon in anything but an IPv6 address read back the
    // same from query parameters only.
    const bool hostInAuthority = !host.contains(',') && !host.contains('/') &&
                                 !port.contains(',') &&
                                 (!host.contains(':') || isIpv6Address(host));
    QByteArray authority = user.isEmpty() ? QByteArray() : encoded(user) + '@';
    QByteArray query;
    const auto addParameter = [&query](QByteArrayView keyword, const QByteArray& text) {
        query += (query.isEmpty() ? "?" : "&") + keyword.toByteArray() + '=' + encoded(text);
    };
    if (hostInAuthority) {
        authority += host.contains(':') ? '[' + host + ']' : encoded(host);
        if (!port.isEmpty())
            authority += ':' + encoded(port);
    } else {
        addParameter("host", host);
        if (!port.isEmpty())
            addParameter("port", port);
    }
    for (const auto& [keyword, text] : options) {
        if (keyword != "password" && !isAddressOption(keyword))
            addParameter(keyword, text);
    }
    const QByteArray database = value("dbname");
    const QByteArray path = database.isEmpty() ? QByteArray() : '/' + encoded(database);
    return scheme + QString::fromUtf8(authority + path + query);
}

} // namespace korva::postgresql
