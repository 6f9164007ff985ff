// The host's connection text and the database texts it carries: reading the keys, choosing a
// driver and leaving out the password never fail, and what is shown holds no password.
#include "FuzzInput.h"
#include "host/ConnectionText.h"
#include "platform/core/Errors.h"
#include "platform/data/DriverRegistry.h"
#include "platform/data/postgresql/PostgresDriver.h"
#include "platform/data/postgresql/PostgresUri.h"

#include <QUrl>

#include <algorithm>
#include <cctype>

using namespace korva;

namespace {

using UriOptions = std::vector<std::pair<QByteArray, QByteArray>>;

QByteArray password(const UriOptions& options) {
    for (const auto& [keyword, value] : options) {
        if (keyword == "password")
            return value;
    }
    return {};
}

/// Whether `text` is part of what the shown URI may rightly hold: its scheme or a value other
/// than the password, as given or percent-encoded.
bool shownAnyway(const QByteArray& text, const QByteArray& scheme, const UriOptions& options) {
    if (scheme.contains(text))
        return true;
    for (const auto& [keyword, value] : options) {
        if (keyword != "password" &&
            (value.contains(text) ||
             QUrl::toPercentEncoding(QString::fromUtf8(value)).contains(text)))
            return true;
    }
    return false;
}

/// Letters and digits only: such a text cannot straddle the URI's delimiters, so finding it in
/// the shown URI means it was copied there whole.
bool isPlainWord(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

/// A libpq URI shown without its password reads back without one, and a password of some
/// length is nowhere in it, unless the URI holds the same text elsewhere.
void checkPostgresUri(const QString& uri) {
    UriOptions options;
    try {
        options = postgresql::uriOptions(uri.toUtf8());
    } catch (const DatabaseError&) {
        return;
    }
    const QString shown = databaseWithoutSecrets(uri);
    const auto shownOptions = postgresql::uriOptions(shown.toUtf8());
    fuzz::require(password(shownOptions).isEmpty());
    const QByteArray secret = password(options);
    const QByteArray scheme = uri.left(uri.indexOf(u"://") + 3).toUtf8();
    if (secret.size() >= 8 && isPlainWord(secret) && !shownAnyway(secret, scheme, options))
        fuzz::require(!shown.toUtf8().contains(secret));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The host hands a zero-terminated text: it ends at the first zero byte.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ConnectionText text = ConnectionText::fromHost(bytes.constData());
    const QString database = text.value(u"SERVER NAME");
    text.value(u"USER NAME");
    text.value(u"PASSWORD");
    text.value(u"DEFAULT COMPANY");
    databaseWithoutSecrets(database);
    noDriverMessage(database);
    if (postgresql::acceptsDatabase(database))
        checkPostgresUri(database);
    return 0;
}
