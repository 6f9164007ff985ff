// korva-host, the plant system's stand-in: where its settings come from, and its window over
// the module loaded with dlopen (connect, open the report, a failed export's message).
#include "HostSettings.h"
#include "HostWindow.h"
#include "ModuleLibrary.h"
#include "PlantTestDatabase.h"
#include "platform/core/Windows1252.h"
#include "reports/mapeamento_desossa/form/ModalWindow.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva::host;

namespace {

QProcessEnvironment environment(const QList<std::pair<QString, QString>>& variables) {
    QProcessEnvironment result;
    for (const auto& [name, value] : variables)
        result.insert(name, value);
    return result;
}

TEST(HostSettings, OptionsWinOverTheEnvironmentAndThePasswordNeverComesFromTheCommandLine) {
    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(u"password"_s);
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from-file\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const HostSettings fromEnvironment = readHostSettings(
        {u"korva-host"_s}, environment({{u"KORVA_DB_URI"_s, u"sqlite:/tmp/plant.db"_s},
                                        {u"KORVA_DB_USER"_s, u"João"_s},
                                        {u"KORVA_COMPANY"_s, u"3"_s},
                                        {u"KORVA_DB_PASSWORD"_s, u"from-environment"_s}}));
    EXPECT_EQ(fromEnvironment.database, u"sqlite:/tmp/plant.db"_s);
    EXPECT_EQ(fromEnvironment.password, u"from-environment"_s);
    EXPECT_EQ(fromEnvironment.connectionText(),
              korva::toWindows1252(u"SERVER NAME=sqlite:/tmp/plant.db\r\nUSER NAME=João\r\n"
                                   "PASSWORD=from-environment\r\nDEFAULT COMPANY=3"_s));

    const HostSettings fromOptions = readHostSettings(
        {u"korva-host"_s, u"--database"_s, u"sqlite:/b.db"_s, u"--company"_s, u"7"_s,
         u"--password-file"_s, passwordFile},
        environment({{u"KORVA_DB_URI"_s, u"sqlite:/a.db"_s}, {u"KORVA_DB_PASSWORD"_s, u"x"_s}}));
    EXPECT_EQ(fromOptions.database, u"sqlite:/b.db"_s);
    EXPECT_EQ(fromOptions.company, u"7"_s);
    EXPECT_EQ(fromOptions.password, u"from-file"_s);

    const struct {
        const char* name;
        QStringList arguments;
    } refused[] = {
        {"no database", {u"korva-host"_s}},
        {"password option",
         {u"korva-host"_s, u"--database"_s, u"sqlite:/a"_s, u"--password"_s, u"segredo"_s}},
        {"password as argument", {u"korva-host"_s, u"--database"_s, u"sqlite:/a"_s, u"segredo"_s}},
        {"company not a number",
         {u"korva-host"_s, u"--database"_s, u"sqlite:/a"_s, u"--company"_s, u"um"_s}},
    };
    for (const auto& c : refused) {
        try {
            readHostSettings(c.arguments, {});
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()).find("segredo"), std::string::npos) << c.name;
        }
    }

    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_THROW(readHostSettings({u"korva-host"_s, u"--database"_s, u"sqlite:/a"_s,
                                   u"--password-file"_s, passwordFile},
                                  {}),
                 SettingsError)
        << "a password file others may read";
}

TEST(HostWindow, OpensTheReportFromItsMenuAndShowsTheModulesMessageWhenAnExportFails) {
    korva::test::PlantTestDatabase database;
    korva::test::ScopedRolePassword rolePassword{korva::test::testRolePassword()};
    ModuleLibrary module(moduleCandidates({}, QCoreApplication::applicationDirPath()));
    HostSettings settings;
    settings.company = u"1"_s;
    {
        HostWindow window(module, settings);
        window.show();
        // No database: DBSyncXE fails and the box carries the module's message.
        QString message;
        {
            const auto watch =
                korva::test::whenModalWidget("QMessageBox", [&message](QWidget& box) {
                    message = static_cast<QMessageBox&>(box).text();
                    box.close();
                });
            EXPECT_FALSE(window.connectModule());
        }
        EXPECT_TRUE(message.contains(u"No database is given to connect to"_s))
            << message.toStdString();
    }
    settings.database = database.uri();
    HostWindow window(module, settings);
    window.show();
    ASSERT_TRUE(window.connectModule());
    window.modelessAction()->trigger();
    int forms = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        forms += widget->isVisible() && widget->windowTitle() == u"Mapeamento Desossa"_s;
    EXPECT_EQ(forms, 1);
    EXPECT_TRUE(window.grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/korva-host.png")));
}

} // namespace
