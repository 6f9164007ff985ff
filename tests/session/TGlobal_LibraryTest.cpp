/*
 * Checks that SaveLog passes its message and prefix through to the notification log it was built
 * with, by reading the file back from a temporary folder.
 */
#include "session/TGlobal_Library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva;

namespace {

TEST(TGlobal_LibraryTest, SaveLogWritesTheNotificationLog) {
    QTemporaryDir hostFolder;
    const TGlobal_Library library(nullptr, NotificationLog(hostFolder.path()));
    library.SaveLog(QStringLiteral("INICIO da carga"), QStringLiteral("Carga_"));
    const QDir logFolder(hostFolder.filePath(QStringLiteral("LogPDV")));
    // No clock is passed in here, so the date in the file name is matched by a wildcard.
    const QStringList files = logFolder.entryList({QStringLiteral("Carga_*.txt")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(logFolder.filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("INICIO da carga\r\n"));
}

} // namespace
