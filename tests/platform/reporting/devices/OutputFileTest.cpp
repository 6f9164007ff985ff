// Output files: never written through a planted link or onto a device, written whole or not at
// all, and a failed write says why in the system's words.
#include "ReportFixtures.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/template/ReportError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

/// Limits the size of any file this process writes (the shell's ulimit -f), so that writing
/// fails as on a full disk; restores the limit when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // The write then fails with EFBIG instead of ending the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        ASSERT_TRUE(m_dir.isValid());
        m_rows = groupedRows({{"a1", "b1", "n1", 1.5},
                              {"a1", "b2", "n3", -2},
                              {"a2", "b3", "n4", 3},
                              {"a2", "b3", "n5", 4}});
        m_report.setPipeline(u"rows"_s, &m_rows);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    /// Prints the report to `file`; the error's message, empty when it succeeds.
    QString print(const QString& type, const QString& file) {
        try {
            auto device = DeviceRegistry::standard().create(type, {file, 30});
            printReport(m_report, *device, {});
            return {};
        } catch (const ReportError& error) {
            return error.message();
        }
    }

    QTemporaryDir m_dir;
    MemoryPipeline m_rows;
    ReportInstance m_report{loadFixture(u"grouped.json"_s)};
};

TEST_F(OutputFileTest, NamesThatAreNoRegularFileAreRefused) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path(u"pipe"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path(u"loop-b"_s), path(u"loop-a"_s)));
    ASSERT_TRUE(QFile::link(path(u"loop-a"_s), path(u"loop-b"_s)));
    const struct {
        const char* name;
        QString file;
        const char* reason;
    } cases[] = {
        {"device", u"/dev/null"_s, "the name is not a regular file"},
        {"folder", m_dir.path(), "the name is not a regular file"},
        {"pipe", path(u"pipe"_s), "the name is not a regular file"},
        {"link loop", path(u"loop-a"_s), "its symbolic links form a loop"},
    };
    for (const auto& c : cases) {
        for (const QString& type : {u"PDF"_s, u"Archive"_s}) {
            EXPECT_EQ(print(type, c.file), u"Cannot write the %1 \"%2\": %3"_s.arg(
                                               type == u"PDF"_s ? u"PDF file"_s : u"page archive"_s,
                                               c.file, QString::fromUtf8(c.reason)))
                << c.name;
        }
    }
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device was replaced";
}

TEST_F(OutputFileTest, ALinkOfTheUsersOwnIsFollowedAndKept) {
    writeFile(path(u"target.pdf"_s), "earlier");
    ASSERT_TRUE(QFile::link(path(u"target.pdf"_s), path(u"report.pdf"_s)));
    EXPECT_EQ(print(u"PDF"_s, path(u"report.pdf"_s)), QString());
    EXPECT_TRUE(contents(path(u"target.pdf"_s)).startsWith("%PDF-"));
    EXPECT_TRUE(QFileInfo(path(u"report.pdf"_s)).isSymLink());
}

TEST_F(OutputFileTest, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed) {
    const QString shared = path(u"shared"_s);
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    writeFile(path(u"victim.pdf"_s), "the other user's file");
    // The links must belong to someone else: only root can give them away.
    const uid_t nobody = 65534;
    for (const QString& name : {u"report.pdf"_s, u"report-1.png"_s}) {
        const QString planted = shared + u'/' + name;
        ASSERT_TRUE(QFile::link(path(u"victim.pdf"_s), planted));
        if (lchown(QFile::encodeName(planted).constData(), nobody, nobody) != 0)
            GTEST_SKIP() << "giving a link to another user needs root";
    }
    const struct {
        QString type;
        QString file;
    } outputs[] = {{u"PDF"_s, shared + u"/report.pdf"_s},
                   {u"Archive"_s, shared + u"/report.pdf"_s},
                   {u"PNG"_s, shared + u"/report.png"_s}};
    for (const auto& output : outputs) {
        EXPECT_TRUE(print(output.type, output.file)
                        .contains(u"it is a symbolic link that another user placed in a shared "
                                  u"folder"_s))
            << output.type.toStdString();
    }
    EXPECT_EQ(contents(path(u"victim.pdf"_s)), "the other user's file");
}

TEST_F(OutputFileTest, AFailedWriteGivesTheSystemsReasonAndKeepsTheEarlierFile) {
    for (const QString& type : {u"PDF"_s, u"Archive"_s, u"PNG"_s}) {
        const QString file = path(u"report-%1.out"_s.arg(type));
        const QString firstPage = type == u"PNG"_s ? path(u"report-PNG-1.out"_s) : file;
        ASSERT_EQ(print(type, file), QString()) << type.toStdString();
        const QByteArray earlier = contents(firstPage);
        QString error;
        {
            const FileSizeLimit full(200);
            error = print(type, file);
        }
        EXPECT_TRUE(error.contains(u"File too large"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(type == u"PNG"_s ? firstPage : file)) << error.toStdString();
        EXPECT_EQ(contents(firstPage), earlier) << type.toStdString();
    }
    // No temporary file is left behind.
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
}

TEST_F(OutputFileTest, AShorterPngRunRemovesTheEarlierRunsLaterPages) {
    ASSERT_EQ(print(u"PNG"_s, path(u"page.png"_s)), QString());
    const int pages = static_cast<int>(QDir(m_dir.path()).entryList({u"page-*.png"_s}).size());
    ASSERT_GE(pages, 1);
    for (int extra = pages + 1; extra <= pages + 2; ++extra)
        writeFile(path(u"page-%1.png"_s.arg(extra)), "from a longer run");
    ASSERT_EQ(print(u"PNG"_s, path(u"page.png"_s)), QString());
    EXPECT_EQ(QDir(m_dir.path()).entryList({u"page-*.png"_s}).size(), pages);
}

} // namespace
