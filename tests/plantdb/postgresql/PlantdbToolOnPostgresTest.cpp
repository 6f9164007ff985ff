// The plantdb tool on a PostgreSQL database: seed and summary, as on SQLite.
#include "PlantdbRun.h"
#include "PostgresScratchDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb::test {
namespace {

using ToolRun = korva::test::PlantdbRun;

ToolRun plantdb(const QStringList& arguments) {
    return korva::test::runPlantdb(arguments);
}

/// The table lines of a summary, without the line that names the database.
QStringList tableLines(const QString& summary) {
    QStringList lines = summary.split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

TEST(PlantdbToolOnPostgresTest, SeedsAndSummarisesTheSameRowsAsOnSqlite) {
    const auto superuser = korva::test::postgresSuperuserUri();
    if (!superuser)
        GTEST_SKIP() << "PostgreSQL is not available: "
                     << korva::test::postgresUnavailableReason().toStdString();
    korva::test::PostgresScratchDatabase database(*superuser);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString passwordFile = folder.filePath(u"role-password"_s);
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TOOLTEST42\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    auto seed = [&](const QString& uri, const QString& scale) {
        return plantdb({u"seed"_s, u"--database"_s, uri, u"--scale"_s, scale, u"--seed"_s, u"7"_s,
                        u"--end-date"_s, u"2024-03-15"_s, u"--role-password-file"_s, passwordFile});
    };
    // As the superuser: the first seed of a cluster makes the role korva_user.
    const QString superuserUri = database.superuserUriOfDatabase();
    const ToolRun first = seed(superuserUri, u"600"_s);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_FALSE(first.out.contains(u"korva-test-super"_s)) << "the URI's password is shown";

    // Seeding again replaces every plant table.
    const ToolRun again = seed(superuserUri, u"300"_s);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    const ToolRun postgres = plantdb({u"summary"_s, u"--database"_s, superuserUri});
    ASSERT_EQ(postgres.status, 0) << postgres.err.toStdString();
    EXPECT_TRUE(postgres.out.contains(u"KORVA_PEC.PESAGEM_DESOSSA"_s))
        << postgres.out.toStdString();

    const QString sqlitePath = folder.filePath(u"plant.db"_s);
    ASSERT_EQ(seed(u"sqlite:"_s + sqlitePath, u"300"_s).status, 0);
    const ToolRun sqlite = plantdb({u"summary"_s, u"--database"_s, u"sqlite:"_s + sqlitePath});
    ASSERT_EQ(sqlite.status, 0) << sqlite.err.toStdString();
    EXPECT_EQ(tableLines(postgres.out).join(u'\n').toStdString(),
              tableLines(sqlite.out).join(u'\n').toStdString());
}

TEST(PlantdbToolOnPostgresTest, UnreachableServerIsAOneLineErrorWithoutThePassword) {
    const ToolRun run = plantdb(
        {u"summary"_s, u"--database"_s, u"postgresql://planta:s3cr3t-pw@127.0.0.1:1/plant"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.contains(u"s3cr3t-pw"_s)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"cannot connect to PostgreSQL"_s)) << run.err.toStdString();
}

} // namespace
} // namespace korva::plantdb::test
