/*
 * Clicks the tool bar buttons and menu shortcuts of TCF_Print_Form7 and checks the guard around
 * its handlers: a request first makes the focused editor exit, then runs the handler with
 * BotaoClicado set, and clears that flag afterwards, also when the handler throws. The two derived
 * forms write their steps into a log, whose order the tests compare. MessageCapture collects the
 * messages, so the tests can tell a reported error from a click that was dropped quietly.
 */
#include "forms/TCF_Print_Form7.h"

#include "MessageCapture.h"
#include "QtPrinters.h"
#include "forms/TNumEdit.h"
#include "platform/core/Errors.h"
#include "platform/ui/ContextMenu.h"

#include <QMenu>
#include <QPrintDialog>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// A concrete form with a preview handler of its own and no print handler.
class PreviewOnlyForm : public TCF_Print_Form7 {
public:
    // Runs inside the preview handler, while the form still counts as busy, which lets a test
    // click again or throw at that moment; empty means nothing extra happens.
    std::function<void(QObject*)> onPreview;
    std::vector<QString> log;

protected:
    void B_VisualizaClick(QObject* sender) override {
        TCF_Print_Form7::B_VisualizaClick(sender);
        // The flag is read after the base handler has run, so the entry tells whether the guard is
        // still held during the derived part.
        log.push_back(u"preview "_s + sender->objectName() +
                      (BotaoClicado() ? u" busy"_s : u" idle"_s));
        if (onPreview)
            onPreview(sender);
    }
};

/// A concrete form with both handlers and an editor.
class ReportForm : public PreviewOnlyForm {
public:
    ReportForm() {
        editor->setGeometry(10, 60, 80, 21);
        connect(editor, &TNumEdit::exited, this, [this] { log.push_back(u"editor exit"_s); });
    }
    TNumEdit* editor = new TNumEdit(this);

protected:
    void B_ImprimeClick(QObject* sender) override {
        TCF_Print_Form7::B_ImprimeClick(sender);
        log.push_back(u"print "_s + sender->objectName());
    }
};

// The form type is a parameter so that the same activation and message capture serve a form with a
// print handler and one without.
template <typename Form> class PrintForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    Form form;
    test::MessageCapture capture;
};

using GuardedReportForm = PrintForm<ReportForm>;
using GuardedPreviewOnlyForm = PrintForm<PreviewOnlyForm>;

TEST_F(GuardedReportForm, EditorExitRunsBeforeTheHandler) {
    form.editor->setFocus();
    QTest::keyClick(form.editor, '7');

    // The buttons take no focus on a click, as ToolBarButtonsAndMenu checks, so the editor's exit
    // comes from the form itself and not from Qt moving the focus.
    QTest::mouseClick(form.B_Visualiza(), Qt::LeftButton);

    EXPECT_EQ(form.log, (std::vector<QString>{u"editor exit"_s, u"preview B_Visualiza busy"_s}));
    EXPECT_FALSE(form.BotaoClicado());
    EXPECT_FALSE(form.editor->hasFocus());
}

TEST_F(GuardedReportForm, ClickWhileARequestRunsIsDroppedQuietly) {
    // The print click arrives while the preview handler is still on the stack; it must leave
    // neither a log entry nor a message.
    form.onPreview = [this](QObject*) { QTest::mouseClick(form.B_Imprime(), Qt::LeftButton); };

    QTest::mouseClick(form.B_Visualiza(), Qt::LeftButton);
    EXPECT_EQ(form.log, (std::vector<QString>{u"editor exit"_s, u"preview B_Visualiza busy"_s}));
    EXPECT_TRUE(capture.messages().empty());

    QTest::mouseClick(form.B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(form.log.back(), u"print B_Imprime"_s) << "the next request runs normally";
}

TEST_F(GuardedReportForm, HandlerErrorClearsTheBusyFlagAndReachesTheErrorBox) {
    form.onPreview = [](QObject*) { throw DatabaseError(u"ORA-01403: dados não encontrados"_s); };

    QTest::mouseClick(form.B_Visualiza(), Qt::LeftButton);

    // The fatal assertion keeps the indexing below from reading an empty list.
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(capture.messages()[0].text, u"ORA-01403: dados não encontrados"_s);
    EXPECT_FALSE(form.BotaoClicado());
    EXPECT_TRUE(form.isVisible());

    QTest::mouseClick(form.B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(form.log.back(), u"print B_Imprime"_s);
}

TEST_F(GuardedReportForm, AttachedMenuShortcutsClickTheButtonsThroughTheGuard) {
    attachContextMenu(&form, form.Print_PopupMenu());
    form.editor->setFocus();

    QTest::keyClick(form.editor, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(form.editor, Qt::Key_P, Qt::ControlModifier);

    // There is a single "editor exit": the first shortcut took the focus from the editor, so the
    // second finds nothing to exit.
    EXPECT_EQ(form.log, (std::vector<QString>{u"editor exit"_s, u"preview B_Visualiza busy"_s,
                                              u"print B_Imprime"_s}));

    QTest::keyClick(&form, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(GuardedReportForm, MenuIsAttachedToNothingInTheBase) {
    form.editor->setFocus();
    // Without attachContextMenu the shortcuts do nothing: even Ctrl+F4, which closes the form in
    // the test above, leaves it open.
    QTest::keyClick(form.editor, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(form.editor, Qt::Key_F4, Qt::ControlModifier);

    EXPECT_TRUE(form.log.empty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(GuardedPreviewOnlyForm, PrintWithoutHandlerDoesNothing) {
    QTest::mouseClick(form.B_Imprime(), Qt::LeftButton);

    EXPECT_TRUE(form.log.empty());
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_FALSE(form.BotaoClicado());
}

TEST_F(GuardedPreviewOnlyForm, SairClosesTheForm) {
    QTest::mouseClick(form.B_Sair(), Qt::LeftButton);

    EXPECT_FALSE(form.isVisible());
}

TEST_F(GuardedPreviewOnlyForm, ToolBarButtonsAndMenu) {
    struct Button {
        QToolButton* button;
        QString caption;
        QString hint;
        int left;
    };
    for (const Button& b :
         {Button{form.B_Visualiza(), u"&Visualiza"_s, u"Exibir o relatório em vídeo"_s, 5},
          Button{form.B_Imprime(), u"&Imprime"_s, u"Imprimir o relatório"_s, 70},
          Button{form.B_Sair(), u"&Sair"_s, u"Fechar a janela"_s, 143}}) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.hint);
        // The buttons touch: 5 + 65 = 70, then 70 + 65 = 135, where the 8-pixel separator starts,
        // and 135 + 8 = 143 for the last one.
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 2, 65, 26)) << b.caption.toStdString();
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(form.Template_Separator2()->geometry(), QRect(135, 2, 8, 26));
    EXPECT_EQ(form.size(), QSize(481, 199));
    EXPECT_EQ(form.windowTitle(), u"Relatorio"_s);

    QStringList items;
    for (const QAction* item : form.Print_PopupMenu()->actions())
        items << (item->isSeparator() ? u"-"_s : item->text() + u' ' + item->shortcut().toString());
    EXPECT_EQ(items, QStringList({u"&Visualiza Ctrl+I"_s, u"&Imprime Ctrl+P"_s, u"-"_s,
                                  u"&Sair Ctrl+F4"_s}));
    EXPECT_TRUE(form.PrintDialog1()->testOption(QAbstractPrintDialog::PrintPageRange));
}

} // namespace
} // namespace korva
