/*
 * Checks that both lookup dialogs exist, hidden, from the module's load until its exit, and that
 * the exit frees them before the session module. Handlers on their destroyed signals record which
 * global pointers are still set at that moment. A second exit must free nothing more, and a new
 * load must make the dialogs again.
 */
#include "host/ModuleLifecycle.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "session/TGlobal_Library.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

TEST(LookupLifecycle, DialogsLiveFromLoadToLibExitAndGoBeforeTheSessionModule) {
    ensureModuleLoaded();
    ASSERT_NE(Global_Library, nullptr);
    ASSERT_NE(F_PesquisaGlobal7, nullptr);
    ASSERT_NE(F_PesquisaGlobal7Report, nullptr);
    EXPECT_FALSE(F_PesquisaGlobal7->isVisible());
    EXPECT_FALSE(F_PesquisaGlobal7Report->isVisible());

    // What each dialog sees of the module's references while it is being freed.
    QStringList freed;
    // Adds a word for each pointer that is still set, so "F_PesquisaGlobal7 report session" means
    // that this dialog's own pointer was already null while the other dialog and the session
    // module were still there.
    const auto record = [&freed](const QString& name) {
        return [&freed, name] {
            freed << name + (F_PesquisaGlobal7 ? u" pesquisa"_s : u""_s) +
                         (F_PesquisaGlobal7Report ? u" report"_s : u""_s) +
                         (Global_Library ? u" session"_s : u""_s);
        };
    };
    QObject::connect(F_PesquisaGlobal7, &QObject::destroyed, record(u"F_PesquisaGlobal7"_s));
    QObject::connect(F_PesquisaGlobal7Report, &QObject::destroyed,
                     record(u"F_PesquisaGlobal7Report"_s));

    exitModule();
    EXPECT_EQ(freed, QStringList({u"F_PesquisaGlobal7 report session"_s,
                                  u"F_PesquisaGlobal7Report session"_s}));
    EXPECT_EQ(Global_Library, nullptr);

    exitModule();
    EXPECT_EQ(freed.size(), 2);

    ensureModuleLoaded();
    EXPECT_NE(F_PesquisaGlobal7, nullptr) << "a new load makes them again";
    exitModule();
    EXPECT_EQ(F_PesquisaGlobal7, nullptr);
    EXPECT_EQ(F_PesquisaGlobal7Report, nullptr);
}

} // namespace
} // namespace korva
