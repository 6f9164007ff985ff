// The report form's entry point in-process: the clock check of a modal call against a pinned
// server clock, and modeless forms that live side by side and go when closed.
#include "host/ReportFormEntry.h"

#include "MessageCapture.h"
#include "PlantTestDatabase.h"
#include "host/ConnectionText.h"
#include "host/ModuleLifecycle.h"
#include "platform/core/DateTime.h"
#include "reports/mapeamento_desossa/TF_RMapeamentoDesossa2.h"
#include "reports/mapeamento_desossa/form/ModalWindow.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

class ReportFormEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        syncConnection(
            ConnectionText(u"SERVER NAME=%1\r\nDEFAULT COMPANY=1"_s.arg(m_database.uri())));
        // This needs the connection that syncConnection has just set up, and it fixes the server's
        // time at 10:00 for the clock checks.
        execute(Global_Library->DBXConnection, u"SELECT KORVA_SET_CLOCK('2024-03-08 10:00:00')"_s);
    }
    void TearDown() override {
        // The override holds for the whole process, so it is cleared before another test can see
        // it.
        setClockOverride(std::nullopt);
        // A form takes its own top-level children (its menu) along: hold them by QPointer.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            windows << window;
        // Deleting one window can take others in the list with it. Their QPointer is then null,
        // the cast gives null as well, and they are passed over.
        for (const QPointer<QWidget>& window : windows) {
            if (qobject_cast<TF_RMapeamentoDesossa2*>(window.data()))
                delete window.data();
        }
        // The forms are gone by now, so none of them outlives the session module.
        exitModule();
    }

    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
};

TEST_F(ReportFormEntryTest, AModalCallShowsTheFormOnlyWhenTheClocksAgreeWithinThreeHours) {
    // The server stands at 10:00. At 13:00 and 7:00 the clocks are exactly three hours apart and
    // still agree; one minute more, at 13:01 or 6:59, and the form is refused.
    const struct {
        int hour;
        int minute;
        bool shown;
    } cases[] = {{12, 59, true}, {7, 1, true},   {13, 0, true},
                 {7, 0, true},   {13, 1, false}, {6, 59, false}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.hour) + ":" + std::to_string(c.minute);
        setClockOverride(encodeDateTime(2024, 3, 8, c.hour, c.minute));
        bool shown = false;
        // A modal call returns only after its form has closed, so the callback that closes it is
        // set up first and held during the call. When the form is refused it does not run, and
        // shown stays false.
        const auto watch =
            whenModal<TF_RMapeamentoDesossa2>([&shown](TF_RMapeamentoDesossa2& form) {
                shown = true;
                form.close();
            });
        // Made anew for each case, so the count of one warning belongs to this call alone.
        MessageCapture messages;
        openReportForm(true);
        EXPECT_EQ(shown, c.shown) << name;
        if (c.shown) {
            EXPECT_TRUE(messages.messages().empty()) << name;
        } else {
            ASSERT_EQ(messages.messages().size(), 1u) << name;
            EXPECT_EQ(messages.messages()[0].kind, MessageKind::Warning);
            EXPECT_EQ(messages.messages()[0].text,
                      u"Data/hora do servidor é muito diferente do computador local."_s);
        }
        EXPECT_TRUE(F_RMapeamentoDesossa2.isNull()) << name << ": a modal call frees its form";
    }
}

TEST_F(ReportFormEntryTest, ModelessCallsSkipTheClockCheckAndLeaveEveryFormAlive) {
    // Years away from the server's 2024-03-08, a difference that would make a modal call refuse
    // the form.
    setClockOverride(encodeDateTime(2030, 1, 1, 0, 0));
    MessageCapture messages;
    openReportForm(false);
    // The next call points F_RMapeamentoDesossa2 at its own form, so the first one has to be
    // remembered here.
    QPointer<TF_RMapeamentoDesossa2> first = F_RMapeamentoDesossa2;
    openReportForm(false);
    QPointer<TF_RMapeamentoDesossa2> second = F_RMapeamentoDesossa2;
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->parentWidget(), moduleOwnerWindow());

    // A closed form goes; the other stays, and closing never ends the host's event loop.
    EXPECT_FALSE(first->testAttribute(Qt::WA_QuitOnClose));
    first->close();
    QTest::qWait(0);
    // The form is deleted through a deferred event, which can stay pending when no event loop is
    // running, so it is delivered explicitly before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second && second->isVisible());
}

} // namespace

} // namespace korva::test
