/*
 * Checks who owns the Qt application once a module is loaded into a host. With none present
 * ModuleApplication makes one and ends it again, with a QApplication present it uses that one, and
 * a plain QCoreApplication makes it throw. Forms parented to ownerWindow() go with whichever ends
 * first, the module or the host's application.
 */
#include "host/ModuleApplication.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva;

namespace {

// QApplication keeps references to these, so they have to outlive every application made below.
int argc = 1;
char name[] = "host";
char* argv[] = {name, nullptr};

TEST(ModuleApplication, AHostWithoutQtGetsAnApplicationThatGoesWithTheModule) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QPointer<QWidget> form;
    {
        ModuleApplication module;
        EXPECT_FALSE(module.isHostApplication());
        EXPECT_EQ(QCoreApplication::instance(), module.application());
        form = new QWidget(module.ownerWindow(), Qt::Window);
        EXPECT_EQ(module.ownerWindow(), module.ownerWindow());
    }
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ModuleApplication, FormsGoWhenTheHostsApplicationGoesFirst) {
    QPointer<QWidget> form;
    auto host = std::make_unique<QApplication>(argc, argv);
    ModuleApplication module;
    EXPECT_TRUE(module.isHostApplication());
    form = new QWidget(module.ownerWindow(), Qt::Window);
    form->show();
    // Here the application ends before the module, whose destructor then runs with no application
    // left.
    host.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(module.alive());
}

TEST(ModuleApplication, FormsGoWithTheModuleWhileTheHostsApplicationLives) {
    QApplication host(argc, argv);
    QPointer<QWidget> form;
    {
        ModuleApplication module;
        form = new QWidget(module.ownerWindow(), Qt::Window);
    }
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(QCoreApplication::instance(), &host);
}

TEST(ModuleApplication, AHostApplicationWithoutWidgetsIsRefused) {
    QCoreApplication host(argc, argv);
    EXPECT_THROW(ModuleApplication(), std::runtime_error);
}

} // namespace
