// Where the role password comes from, what a password file must look like, and its hash.
#include "plantdb/runtime/RolePassword.h"

#include "RolePasswordEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva::plantdb;
using korva::plantdb::test::RolePasswordEnvironment;

namespace {

const QString defaultFile = u".config/korva/role-password"_s;

TEST(RolePassword, LooksInTheEnvironmentThenTheNamedFileThenTheHomeFile) {
    RolePasswordEnvironment environment;
    EXPECT_EQ(configuredRolePassword(), std::nullopt) << "nothing configured";

    environment.writeFile(defaultFile, "FROMHOME1\n");
    EXPECT_EQ(configuredRolePassword(), u"FROMHOME1"_s);

    qputenv("KORVA_ROLE_PASSWORD_FILE",
            environment.writeFile(u"named"_s, "FROMFILE2\r\n").toUtf8());
    EXPECT_EQ(configuredRolePassword(), u"FROMFILE2"_s);

    qputenv("KORVA_ROLE_PASSWORD", "FROMENV3");
    EXPECT_EQ(configuredRolePassword(), u"FROMENV3"_s);
}

TEST(RolePassword, RefusesFilesOthersCanReadAndUnusableFiles) {
    RolePasswordEnvironment environment;
    struct Case {
        const char* name;
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {"readable by the group",
         environment.writeFile(u"group"_s, "SECRET1\n",
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadGroup),
         "accessible to other users"},
        {"writable by others",
         environment.writeFile(u"others"_s, "SECRET1\n",
                               QFileDevice::ReadOwner | QFileDevice::WriteOther),
         "accessible to other users"},
        {"empty", environment.writeFile(u"empty"_s, "\n"), "is empty"},
        {"missing", environment.home() + u"/missing"_s, "does not exist"},
        {"a folder", environment.home(), "not a regular file"},
    };
    for (const Case& c : cases) {
        qputenv("KORVA_ROLE_PASSWORD_FILE", c.path.toUtf8());
        try {
            configuredRolePassword();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RolePasswordError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1StringView(c.message)))
                << c.name << ": " << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(u"SECRET1"_s)) << c.name;
        }
    }
    // A file that reads as the owner's only passes.
    EXPECT_EQ(readRolePasswordFile(
                  environment.writeFile(u"ok"_s, "SECRET1\nignored\n", QFileDevice::ReadOwner)),
              u"SECRET1"_s);
}

TEST(RolePassword, HashIsTheHexSha256OfSaltAndPassword) {
    // The PostgreSQL stand-in computes the same value in SQL; this pins the format they share.
    EXPECT_EQ(rolePasswordHash(u"00112233445566778899aabbccddeeff"_s, u"SEGREDO2024"_s),
              u"284bae3ff3483aff66ba60ea9b3527b0dc5d47cc9d73db9d3b5d502a2329d064"_s);
    const QString salt = newRolePasswordSalt();
    EXPECT_EQ(salt.size(), 32);
    EXPECT_NE(newRolePasswordSalt(), salt);
}

} // namespace
