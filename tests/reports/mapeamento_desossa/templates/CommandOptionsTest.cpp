// The command line of mapeamento-desossa: what it accepts, what it refuses and why, and where
// it reads the database password.
#include "CommandOptions.h"

#include "DatabasePassword.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Calls parseCommandLine with argument lists and checks the CommandOptions it returns or the
// UsageError it throws. The parse helper puts the program's name in front, so a test states only
// the arguments a user would type. Accepted command lines are checked field by field; refused ones
// go through one parameterised test fed from a table of arguments and message fragments. The last
// test turns to databasePassword, which reads a temporary file whose permissions change between
// the calls.
CommandOptions parse(QStringList arguments) {
    arguments.prepend(u"mapeamento-desossa"_s);
    return parseCommandLine(arguments);
}

TEST(CommandOptionsTest, ReadsEveryChoice) {
    const CommandOptions options = parse({u"--database"_s,
                                          u"sqlite:/tmp/plant.db"_s,
                                          u"--user"_s,
                                          u"KORVA_DEMO"_s,
                                          u"--company"_s,
                                          u"1"_s,
                                          u"--line"_s,
                                          u"2"_s,
                                          u"--family"_s,
                                          u"7"_s,
                                          u"--market"_s,
                                          u"3"_s,
                                          u"--from"_s,
                                          u"2024-03-07"_s,
                                          u"--to"_s,
                                          u"2024-03-08 18:30"_s,
                                          u"--chamber"_s,
                                          u"description"_s,
                                          u"--without-sequestration"_s,
                                          u"--output"_s,
                                          u"report.PDF"_s});
    EXPECT_EQ(options.database, u"sqlite:/tmp/plant.db"_s);
    EXPECT_EQ(options.user, u"KORVA_DEMO"_s);
    EXPECT_EQ(options.company, 1.0);
    EXPECT_EQ(options.line, 2.0);
    EXPECT_EQ(options.family, 7.0);
    EXPECT_EQ(options.market, 3.0);
    // A period must leave the slaughter date unset, because the two filters exclude each other.
    EXPECT_FALSE(options.slaughterDate);
    // A date without a time means midnight at the start of that day; with a time, as in the next
    // line, hours and minutes are kept.
    EXPECT_EQ(options.from, encodeDateTime(2024, 3, 7));
    EXPECT_EQ(options.to, encodeDateTime(2024, 3, 8, 18, 30));
    EXPECT_EQ(options.chamber, ChamberDisplay::Description);
    EXPECT_FALSE(options.printSequestration);
    // The type comes from the file's extension in capitals, so "report.PDF" gives "PDF" just as
    // "pages.png" below gives "PNG".
    EXPECT_EQ(options.outputType, u"PDF"_s);
    EXPECT_FALSE(options.print);
}

TEST(CommandOptionsTest, LeavesUnsetChoicesToTheFormsDefaultsAndTellsOutputsApart) {
    const CommandOptions defaults =
        parse({u"--database"_s, u"sqlite:p.db"_s, u"--output"_s, u"pages.png"_s});
    EXPECT_FALSE(defaults.line || defaults.family || defaults.market || defaults.company);
    EXPECT_FALSE(defaults.slaughterDate || defaults.from || defaults.to);
    EXPECT_EQ(defaults.chamber, ChamberDisplay::Code);
    EXPECT_TRUE(defaults.printSequestration);
    EXPECT_EQ(defaults.outputType, u"PNG"_s);
    // The page archive breaks the pattern of the capitalised extension: .raf gives "Archive", not
    // "RAF".
    EXPECT_EQ(outputTypeForFile(u"archive.raf"_s), u"Archive"_s);
    EXPECT_EQ(outputTypeForFile(u"rows.XLSX"_s), u"XLSX"_s);
    EXPECT_EQ(outputTypeForFile(u"rows.csv"_s), u"CSV"_s);

    const CommandOptions printer = parse({u"--database"_s, u"x"_s, u"--print"_s, u"Office 2"_s});
    EXPECT_TRUE(printer.print);
    EXPECT_EQ(printer.printer, u"Office 2"_s);
    // The printer's name may be left out: --print as the last argument is accepted and leaves the
    // name empty.
    EXPECT_TRUE(parse({u"--database"_s, u"x"_s, u"--print"_s}).printer.isEmpty());

    // Equal start and end of a period pass.
    EXPECT_NO_THROW(parse({u"--database"_s, u"x"_s, u"--from"_s, u"2024-03-08 10:00"_s, u"--to"_s,
                           u"2024-03-08 10:00"_s, u"--output"_s, u"r.pdf"_s}));
}

TEST(CommandOptionsTest, ViewNeedsOnlyTheArchive) {
    // Neither a database nor an output is given here, although any other command is refused
    // without them (see NoDatabase and NoOutput below).
    const CommandOptions options = parse({u"--view"_s, u"report.raf"_s});
    EXPECT_EQ(options.view, u"report.raf"_s);
    EXPECT_TRUE(options.database.isEmpty());
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    QStringList arguments;
    // A fragment that the message must contain, not the whole message.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup; without it, failure messages would show the
// struct as raw bytes.
void PrintTo(const RefusedCase& value, std::ostream* out) {
    *out << value.name;
}

class RefusedCommandTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandTest, SaysWhatIsWrong) {
    try {
        parse(GetParam().arguments);
        // Reached only when parse did not throw. An exception of another type is not caught below
        // and fails the test too.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().says)))
            << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(u'\n'));
    }
}

// Must stay above kPdf, which is built from it: constants of one file are initialised in the order
// of their definitions.
const QStringList kDatabase{u"--database"_s, u"sqlite:p.db"_s};
/// A database and an output: what every other case adds to.
const QStringList kPdf = kDatabase + QStringList{u"--output"_s, u"r.pdf"_s};

// The cases built on kPdf start from a complete command line, so the added arguments alone cause
// the refusal. NoSuchDay has the right form but names a day that does not exist, as February 2024
// has 29 days, while DayFirstDate fails on its form. StartAfterEnd is one second too late,
// 10:00:01 against 10:00; equal times are accepted above.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandTest,
    ::testing::Values(
        RefusedCase{"NoDatabase", {u"--output"_s, u"r.pdf"_s}, "--database URI is required"},
        RefusedCase{"NoOutput", kDatabase, "--output FILE or --print"},
        RefusedCase{"UnknownOutputKind", kDatabase + QStringList{u"--output"_s, u"r.txt"_s},
                    ".pdf, .png, .raf, .xlsx or .csv"},
        RefusedCase{"OutputAndPrint", kPdf + QStringList{u"--print"_s}, "exclude each other"},
        RefusedCase{"StrayArgument", kPdf + QStringList{u"extra"_s}, "unexpected argument"},
        RefusedCase{"UnknownOption", kPdf + QStringList{u"--colour"_s}, "colour"},
        RefusedCase{"LineNotANumber", kPdf + QStringList{u"--line"_s, u"two"_s},
                    "--line expects a number"},
        RefusedCase{"NoSuchDay", kPdf + QStringList{u"--slaughter-date"_s, u"2024-02-30"_s},
                    "no valid date"},
        RefusedCase{"SlaughterDateWithTime",
                    kPdf + QStringList{u"--slaughter-date"_s, u"2024-03-08 10:00"_s}, "YYYY-MM-DD"},
        RefusedCase{"DayFirstDate", kPdf + QStringList{u"--slaughter-date"_s, u"08/03/2024"_s},
                    "YYYY-MM-DD"},
        RefusedCase{"FromWithoutTo", kPdf + QStringList{u"--from"_s, u"2024-03-08"_s},
                    "both --from and --to"},
        RefusedCase{"BothModes",
                    kPdf + QStringList{u"--slaughter-date"_s, u"2024-03-08"_s, u"--from"_s,
                                       u"2024-03-07"_s, u"--to"_s, u"2024-03-08"_s},
                    "exclude each other"},
        RefusedCase{"StartAfterEnd",
                    kPdf + QStringList{u"--from"_s, u"2024-03-08 10:00:01"_s, u"--to"_s,
                                       u"2024-03-08 10:00"_s},
                    "later than its end"},
        RefusedCase{"UnknownChamberMode", kPdf + QStringList{u"--chamber"_s, u"number"_s},
                    "\"code\" or \"description\""},
        RefusedCase{"ViewWithOtherOptions", kPdf + QStringList{u"--view"_s, u"old.raf"_s},
                    "--view excludes every other option"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DatabasePasswordTest, ReadsTheFirstLineOfAnOwnerOnlyFileAndRefusesOthers) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"password"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The password must end before the carriage return and the second line, and keep the space
    // inside it.
    file.write("s3cret pass\r\nsecond line\n");
    file.close();

    // Replaces the whole permission set, so the umask in force when the file was created does not
    // matter.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(databasePassword(path), u"s3cret pass"_s);

    // Read permission for the group alone is enough for a refusal.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    try {
        databasePassword(path);
        FAIL() << "a file others may read was accepted";
    } catch (const UsageError& error) {
        EXPECT_TRUE(error.message().contains(u"chmod 600"_s));
        // The message may end up in a terminal or a log, so it must not quote the file's content.
        EXPECT_FALSE(error.message().contains(u"s3cret"_s));
    }
    // A missing file is an error too, not an empty password.
    EXPECT_THROW(databasePassword(folder.filePath(u"missing"_s)), UsageError);
}

} // namespace

} // namespace korva
