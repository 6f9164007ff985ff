/*
 * Runs the notification log against a temporary folder and a clock the tests control, then
 * compares the bytes of the files it leaves under LogPDV. The fixture ties this together: the log
 * takes its time from m_now, save() supplies UTF-8 text and Brazilian settings, and read() returns
 * the raw file content. The cases cover the line format and day files, the handling of existing
 * files and odd characters, and what happens when a folder, file or prefix cannot be used as
 * given.
 */
#include "session/NotificationLog.h"

#include "platform/core/Errors.h"
#include "platform/core/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;

namespace {

class NotificationLogTest : public testing::Test {
protected:
    QTemporaryDir m_host;
    DateTime m_now = encodeDateTime(2024, 3, 5, 14, 7, 9);
    // The lambda reads m_now at each call, so a test moves the clock by assigning to m_now. m_host
    // must stay declared above m_log, whose initializer needs its path.
    NotificationLog m_log{m_host.path(), [this] { return m_now; }};

    QByteArray read(const QString& name) const {
        QFile file(m_host.filePath(QStringLiteral("LogPDV/") + name));
        // The marker text keeps an absent file distinct from an empty one when a comparison fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void save(const char* message, const QString& prefix = {}) {
        m_log.save(QString::fromUtf8(message), prefix, FormatSettings::brazilian());
    }
};

TEST_F(NotificationLogTest, WritesABlockFramedByStartAndEndMarkers) {
    save("INICIO do processamento");
    save("lote 12 gravado");
    save("fim de lote sem marcador"); // lower-case fim is a plain message
    save("INICIO e FIM");             // INICIO wins: no blank line
    save("FIM do processamento");
    EXPECT_EQ(read(QStringLiteral("Notificacoes_240305.txt")),
              QByteArray("INICIO do processamento\r\n"
                         "05/03/2024 14:07:09 - lote 12 gravado\r\n"
                         "05/03/2024 14:07:09 - fim de lote sem marcador\r\n"
                         "INICIO e FIM\r\n"
                         "FIM do processamento\r\n"
                         "\r\n"));
}

TEST_F(NotificationLogTest, OneFilePerPrefixAndDay) {
    // One millisecond before midnight still prints 23:59:59 and stays in file 240305, so the
    // fraction is cut, not rounded up into the next day.
    m_now = encodeDateTime(2024, 3, 5, 23, 59, 59, 999);
    save("antes", QStringLiteral("Balanca_"));
    m_now = encodeDateTime(2024, 3, 6, 0, 0, 0, 1);
    save("depois", QStringLiteral("Balanca_"));
    save("outro");
    EXPECT_EQ(read(QStringLiteral("Balanca_240305.txt")),
              QByteArray("05/03/2024 23:59:59 - antes\r\n"));
    EXPECT_EQ(read(QStringLiteral("Balanca_240306.txt")),
              QByteArray("06/03/2024 00:00:00 - depois\r\n"));
    EXPECT_EQ(read(QStringLiteral("Notificacoes_240306.txt")),
              QByteArray("06/03/2024 00:00:00 - outro\r\n"));
}

TEST_F(NotificationLogTest, AppendsToAnExistingFileInTheAnsiCodePage) {
    ASSERT_TRUE(QDir(m_host.path()).mkpath(QStringLiteral("LogPDV")));
    QFile existing(m_host.filePath(QStringLiteral("LogPDV/Notificacoes_240305.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("linha antiga\r\n");
    existing.close();

    // The expected literal is split after \xed because the hex escape would otherwise take in the
    // "d" and "a" of "da" as further hex digits.
    save("Ação concluída: 5 € − ok");
    // Windows-1252: ç E7, ã E3, í ED, € 80; a character outside the code page becomes '?'.
    EXPECT_EQ(read(QStringLiteral("Notificacoes_240305.txt")),
              QByteArray("linha antiga\r\n05/03/2024 14:07:09 - A\xe7\xe3o conclu\xed"
                         "da: 5 \x80 ? ok\r\n"));
}

TEST_F(NotificationLogTest, UsesTheSettingsSeparatorsInTheTimeStamp) {
    FormatSettings settings = FormatSettings::brazilian();
    settings.dateSeparator = QLatin1Char('-');
    settings.timeSeparator = QLatin1Char('.');
    m_log.save(QStringLiteral("x"), {}, settings);
    EXPECT_EQ(read(QStringLiteral("Notificacoes_240305.txt")),
              QByteArray("05-03-2024 14.07.09 - x\r\n"));
}

TEST_F(NotificationLogTest, AFolderThatCannotBeCreatedMakesTheCallDoNothing) {
    // A plain file stands where the host folder should be, so no LogPDV can be created beneath it.
    QFile blocker(m_host.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const NotificationLog log(blocker.fileName(), [this] { return m_now; });
    EXPECT_NO_THROW(log.save(QStringLiteral("x"), {}, FormatSettings::brazilian()));
    EXPECT_FALSE(QFile::exists(blocker.fileName() + QStringLiteral("/LogPDV")));
}

TEST_F(NotificationLogTest, AFileThatCannotBeOpenedThrows) {
    // A directory that bears the day file's name makes the open fail although the log folder
    // itself exists.
    ASSERT_TRUE(QDir(m_host.path()).mkpath(QStringLiteral("LogPDV/Notificacoes_240305.txt")));
    EXPECT_THROW(save("x"), IoError);
}

TEST_F(NotificationLogTest, ThePrefixCannotLeadOutOfTheLogFolder) {
    // Both slashes become underscores and the dots stay, so "../fora/" yields the file name
    // .._fora_240305.txt inside LogPDV instead of a path to a sibling folder.
    save("x", QStringLiteral("../fora/"));
    EXPECT_EQ(read(QStringLiteral(".._fora_240305.txt")),
              QByteArray("05/03/2024 14:07:09 - x\r\n"));
    EXPECT_FALSE(QFile::exists(m_host.filePath(QStringLiteral("fora"))));
}

} // namespace
