// The plantdb command line: seeding, the summary, and refusals that leave the database as it was.
#include "PlantdbRun.h"
#include "RolePasswordEnvironment.h"
#include "plantdb/sqlite/SqliteInspection.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva::plantdb;
using korva::plantdb::test::RolePasswordEnvironment;

namespace {

using ToolRun = korva::test::PlantdbRun;

ToolRun plantdb(const QStringList& arguments) {
    return korva::test::runPlantdb(arguments);
}

class PlantdbCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_passwordFile = m_environment.writeFile(u"role-password"_s, "TOOLTEST42\n");
        m_database = m_folder.filePath(u"plant.db"_s);
    }

    QStringList seedArguments(const QString& database, const QString& scale = u"400"_s) const {
        return {u"seed"_s,       u"--database"_s,
                database,        u"--scale"_s,
                scale,           u"--seed"_s,
                u"5"_s,          u"--end-date"_s,
                u"2024-03-15"_s, u"--role-password-file"_s,
                m_passwordFile};
    }

    RolePasswordEnvironment m_environment;
    QTemporaryDir m_folder;
    QString m_passwordFile;
    QString m_database;
};

TEST_F(PlantdbCommand, SeedsReplacesAndSummarises) {
    const ToolRun first = plantdb(seedArguments(u"sqlite:"_s + m_database));
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(u"Seeded "_s)) << first.out.toStdString();

    const ToolRun again = plantdb(seedArguments(u"sqlite:"_s + m_database, u"250"_s));
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"plant.db"_s})
        << "the temporary file is gone";

    const ToolRun summary = plantdb({u"summary"_s, u"--database"_s, u"sqlite:"_s + m_database});
    ASSERT_EQ(summary.status, 0) << summary.err.toStdString();
    static const QRegularExpression weighings(u"KORVA_PEC\\.PESAGEM_DESOSSA +250\\n"_s);
    EXPECT_TRUE(summary.out.contains(weighings)) << summary.out.toStdString();
    EXPECT_EQ(summary.out.count(u'\n'), 1 + 19) << "a heading and every table";
}

TEST_F(PlantdbCommand, RefusesBadInputWithOneLineAndLeavesTheDatabase) {
    ASSERT_EQ(plantdb(seedArguments(u"sqlite:"_s + m_database)).status, 0);
    const QByteArray before = sqliteContentDigest(m_database);
    const QString db = u"sqlite:"_s + m_database;

    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {"non-numeric scale", seedArguments(db, u"lots"_s), "invalid --scale 'lots'"},
        {"negative scale", seedArguments(db, u"-5"_s), "invalid --scale '-5'"},
        {"scale with an exponent", seedArguments(db, u"1e3"_s), "invalid --scale"},
        {"impossible end date",
         seedArguments(db).replaceInStrings(u"2024-03-15"_s, u"2024-02-30"_s),
         "invalid --end-date '2024-02-30'"},
        {"unknown URI", seedArguments(u"mysql://user:hunter2@host/plant"_s),
         "unknown database URI"},
        {"missing folder", seedArguments(u"sqlite:/no/such/folder/plant.db"_s),
         "folder /no/such/folder does not exist"},
        {"folder that is a file", seedArguments(db + u"/plant.db"_s), "does not exist"},
        {"unwritable folder", seedArguments(u"sqlite:/proc/plant.db"_s),
         "cannot write to folder /proc"},
        {"a folder as the database", seedArguments(u"sqlite:"_s + m_folder.path()), "is a folder"},
        {"unreadable role password file",
         seedArguments(db).replaceInStrings(m_passwordFile, m_passwordFile + u".missing"_s),
         "does not exist"},
        {"no database", {u"seed"_s, u"--scale"_s, u"10"_s}, "--database is required"},
        {"unknown command", {u"grow"_s, u"--database"_s, db}, "unknown command 'grow'"},
        {"unknown option", {u"seed"_s, u"--colour"_s}, "Unknown option 'colour'"},
        {"summary of a missing file",
         {u"summary"_s, u"--database"_s, db + u".missing"_s},
         "there is no database file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = plantdb(c.arguments);
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_TRUE(run.err.startsWith(u"plantdb: "_s)) << c.name;
        EXPECT_EQ(run.err.count(u'\n'), 1) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1StringView(c.message)))
            << c.name << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(u"hunter2"_s)) << c.name << ": a password is shown";
    }
    EXPECT_EQ(sqliteContentDigest(m_database), before);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"plant.db"_s});
}

TEST_F(PlantdbCommand, SeedNeedsARolePassword) {
    const ToolRun run = plantdb({u"seed"_s, u"--database"_s, u"sqlite:"_s + m_database});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"no role password configured"_s)) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_database));

    qputenv("KORVA_ROLE_PASSWORD_FILE", m_passwordFile.toUtf8());
    EXPECT_EQ(
        plantdb({u"seed"_s, u"--database"_s, u"sqlite:"_s + m_database, u"--scale"_s, u"50"_s})
            .status,
        0);
}

TEST_F(PlantdbCommand, SummaryRefusesAFileThatIsNoPlantDatabase) {
    QFile empty(m_database);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const ToolRun run = plantdb({u"summary"_s, u"--database"_s, u"sqlite:"_s + m_database});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"is not a plant database"_s)) << run.err.toStdString();
}

} // namespace
