/*
 * Checks how the Oracle role statement gets its password and how that password is kept out of
 * errors. oracleRoleStatement puts an accepted password into the template or throws a
 * DatabaseError, and withoutPassword turns an error raised by the statement into one that no
 * longer contains it.
 */
#include "session/RoleStatement.h"

#include "platform/core/PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

const QString roleTemplate = QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY {ROLE_PASSWORD}\n");

TEST(RoleStatement, OracleGetsAPasswordOfLettersAndDigitsWrittenIn) {
    EXPECT_EQ(oracleRoleStatement(roleTemplate, QStringLiteral("Ab12cD34")),
              QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY Ab12cD34\n"));
}

TEST(RoleStatement, OracleRefusesAnyOtherPasswordWithoutNamingIt) {
    // The empty password must be refused too, along with blanks, quotes, separators, control
    // characters and letters or symbols beyond ASCII.
    const char* const refused[] = {
        "",           "with blank",  "quote\"d", "semi;colon", "x; DROP TABLE t",
        "Contraseña", "line\nbreak", "dash-ed",  "tab\t",      "emoji\xF0\x9F\x98\x80",
    };
    for (const char* password : refused) {
        const QString text = QString::fromUtf8(password);
        try {
            oracleRoleStatement(roleTemplate, text);
            ADD_FAILURE() << "accepted " << password;
        } catch (const DatabaseError& error) {
            // An empty string is contained in every text, so the check on the message is left out
            // for the empty password.
            EXPECT_FALSE(!text.isEmpty() && error.message().contains(text)) << password;
            EXPECT_TRUE(error.statement().isEmpty()) << password;
        }
    }
}

TEST(RoleStatement, AnErrorOfTheRoleStatementLosesThePasswordInAnyLetterCase) {
    const QString password = QStringLiteral("Secret42x");
    const DatabaseError error(
        QStringLiteral("ORA-01979: bad password SECRET42X for role (secret42x)"),
        QStringLiteral("1979"), QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY Secret42x"));
    const DatabaseError scrubbed = withoutPassword(error, password);
    // The password appears in upper case and lower case in the message and as typed in the
    // statement, so a case-sensitive replacement would leave copies behind.
    EXPECT_FALSE(scrubbed.message().contains(password, Qt::CaseInsensitive));
    EXPECT_FALSE(scrubbed.statement().contains(password, Qt::CaseInsensitive));
    EXPECT_FALSE(QString::fromUtf8(scrubbed.what()).contains(password, Qt::CaseInsensitive));
    EXPECT_TRUE(scrubbed.message().startsWith(QStringLiteral("ORA-01979: bad password ")));
    EXPECT_EQ(scrubbed.sqlState(), error.sqlState());
}

} // namespace
