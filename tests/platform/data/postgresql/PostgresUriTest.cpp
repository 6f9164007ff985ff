// libpq URIs read with libpq's own parser: what is shown keeps no password, whatever its
// characters, and a malformed URI is named without being echoed.
#include "platform/data/postgresql/PostgresUri.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DriverRegistry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

TEST(PostgresUriTest, TheShownUriKeepsEverythingButThePassword) {
    const struct {
        const char* name;
        const char* uri;
        const char* shown;
    } cases[] = {
        {"user information", "postgresql://korva:s3cret@db.example:5433/plant",
         "postgresql://korva@db.example:5433/plant"},
        {"query parameter", "postgres://db.example/plant?password=s3cret&sslmode=require",
         "postgres://db.example/plant?sslmode=require"},
        // libpq reads "#" and "?" before the "@" as part of the password; a URL parser reads a
        // fragment or a query there and leaves the password's tail in the text.
        {"hash and question mark", "postgresql://korva:pa#ss?wd@db.example/plant",
         "postgresql://korva@db.example/plant"},
        {"encoded at and percent", "postgresql://korva:p%40ss%25wd@db.example/plant",
         "postgresql://korva@db.example/plant"},
        {"several hosts", "postgresql://korva:s3cret@h1:5432,h2:5433/plant",
         "postgresql://korva@/plant?host=h1%2Ch2&port=5432%2C5433"},
        {"socket folder", "postgresql://korva:s3cret@%2Fvar%2Frun%2Fpostgresql/plant",
         "postgresql://korva@/plant?host=%2Fvar%2Frun%2Fpostgresql"},
        {"IPv6 host", "postgresql://korva:s3cret@[::1]:5432/plant",
         "postgresql://korva@[::1]:5432/plant"},
        {"malformed", "postgresql://korva:s3cret@host/plant?password", "postgresql://"},
    };
    for (const auto& c : cases) {
        const QString shown = databaseWithoutSecrets(QString::fromUtf8(c.uri));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.name;
    }
}

TEST(PostgresUriTest, AMalformedUriIsNamedWithoutEchoingIt) {
    const struct {
        const char* name;
        const char* uri;
        const char* fault;
    } cases[] = {
        {"bad percent token", "postgresql://korva:s3cr%zzet@host/plant",
         "invalid percent-encoded token"},
        {"parameter without value", "postgresql://host/plant?password", "missing key/value"},
        {"unknown parameter", "postgresql://host/plant?s3cret=1", "invalid URI query parameter"},
        {"extra separator", "postgresql://host/plant?password=s3cret=x", "extra key/value"},
        {"unclosed IPv6 host", "postgresql://korva:s3cret@[::1/plant",
         "end of string reached when looking for matching \"]\" in IPv6 host address"},
    };
    for (const auto& c : cases) {
        Connection connection;
        connection.setDatabase(QString::fromUtf8(c.uri));
        try {
            connection.open();
            ADD_FAILURE() << c.name << ": opened";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().startsWith(u"The PostgreSQL URI of the database is "
                                                   u"malformed: "_s +
                                                   QString::fromUtf8(c.fault)))
                << c.name << ": " << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(u"s3cr"_s)) << c.name;
            EXPECT_FALSE(error.message().contains(u"plant"_s)) << c.name;
        }
    }
}

} // namespace
} // namespace korva::test
