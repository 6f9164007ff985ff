// The report form as the module shows it, on a small seeded plant database whose server clock
// is pinned: the first show's defaults, the modes, the date check, preview and print of the
// same run, the click guard while a preview runs, and a database error in the middle of a run.
#include "reports/mapeamento_desossa/TF_RMapeamentoDesossa2.h"

#include "MessageCapture.h"
#include "ModalWindow.h"
#include "PlantTestDatabase.h"
#include "QtPrinters.h"
#include "forms/TCF_Preview7.h"
#include "host/ConnectionText.h"
#include "host/ModuleLifecycle.h"
#include "host/ReportFormEntry.h"
#include "platform/core/DateTime.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/reporting/devices/archive/PageArchiveReader.h"
#include "platform/reporting/devices/print/PrintDefaults.h"
#include "platform/reporting/page/PageDump.h"
#include "platform/reporting/viewer/PageStore.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/ui/MaskedDateEdit.h"
#include "platform/ui/ModuleWindow.h"
#include "reports/mapeamento_desossa/LookupComboBox.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Pinned as the database's clock, so the defaults are known: slaughter date 08/03/2024 and
// 16:45:00 for both ends of the period. The local clock is set to the next day, which shows which
// of the two clocks a date came from.
const QDateTime serverClock(QDate(2024, 3, 8), QTime(16, 45, 0));

/// Kept beside the test program, to be looked at.
void saveScreenshot(QWidget& window, const QString& name) {
    // A picture that can't be written, for example because the folder is missing, fails the test
    // but lets it go on.
    EXPECT_TRUE(window.grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR) + u'/' + name));
}

// Gives each test its own database, a module session on it and the form already on screen. The
// helpers press the form's buttons and act inside the modal windows these open, so tests see what
// a user would see.
class ReportFormTest : public ::testing::Test {
protected:
    // The order matters: the connection comes first, the server's clock is set through it, and
    // only then is the form opened, because its first show takes the default dates from that
    // clock.
    void SetUp() override {
        syncConnection(
            ConnectionText(u"SERVER NAME=%1\r\nUSER NAME=KORVA_DEMO\r\nDEFAULT COMPANY=1"_s.arg(
                m_database.uri())));
        execute(Global_Library->DBXConnection, u"SELECT KORVA_SET_CLOCK('%1')"_s.arg(
                                                   serverClock.toString(u"yyyy-MM-dd HH:mm:ss"_s)));
        // The emission date in the footers comes from the local clock.
        setClockOverride(encodeDateTime(2024, 3, 9, 8, 30));
        // Each test is a new run of the host: no print choices kept from another.
        forgetPrintChoices();
        // Everything the form reads while it shows must be in place by now. A failed assertion
        // below keeps the test body from running, so tests can use m_form without checking it.
        openReportForm(false);
        m_form = F_RMapeamentoDesossa2.data();
        ASSERT_NE(m_form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form));
    }
    void TearDown() override {
        // The form goes before exitModule ends the session it works on. When the form never opened
        // the pointer is null, and deleting null does nothing.
        delete F_RMapeamentoDesossa2.data();
        // The override would otherwise stay in force for whatever runs next in this process.
        setClockOverride(std::nullopt);
        exitModule();
    }

    /// Presses a tool-bar button and, when a preview opens, the page dumps it generated.
    QStringList previewPages(QToolButton* button) {
        // Stays empty when no preview opens, for example because the run was refused or failed;
        // callers test for that.
        QStringList pages;
        // The watch is set up before the click, which does not return until the preview has
        // closed. It must stay in a variable, since the watching ends when the timer is destroyed.
        // The pages are turned into text in here, while the viewer that holds them still exists.
        const auto watch = whenModal<TCF_Preview7>([&pages](TCF_Preview7& preview) {
            PageViewer& viewer = *preview.ppViewer1();
            // The first page can be there while later ones are still being made, so the wait asks
            // for a page and for the end of generation, for at most 60 seconds.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return viewer.pageCount() > 0 && !viewer.isGenerating(); }, 60000));
            for (int i = 0; i < viewer.pages().count(); ++i)
                pages << dumpPage(*viewer.pages().page(i));
            saveScreenshot(preview, u"mapeamento-preview.png"_s);
            // Ends the preview's own event loop; without it the click below would never return.
            preview.close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return pages;
    }
    /// Print requests write to this file instead of asking the print dialog.
    void printTo(const QString& fileName) {
        // The setup is called later, when a print starts, so it keeps its own copy of the file
        // name. Returning true stands for an accepted dialog. The format is PDF even for a page
        // archive, which is chosen by the ending of the file name.
        m_form->setPrintSetup([fileName](QPrinter& printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(fileName);
            return true;
        });
    }
    void chooseDeboningPeriod(const QDateTime& start, const QDateTime& end) {
        // A real click is used so that the form's own reaction to the mode change runs and enables
        // the two edits. The point lies at the left end of the radio button, at half its height of
        // 17 pixels.
        QTest::mouseClick(m_form->RBEntrada(), Qt::LeftButton, {}, QPoint(5, 8));
        m_form->cxDateEditDataDesossaInicial()->setDateTime(start);
        m_form->cxDateEditDataDesossaFinal()->setDateTime(end);
    }

    // Members are destroyed in reverse order, after TearDown, so the database outlives the form
    // and the module session that use it.
    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
    TF_RMapeamentoDesossa2* m_form = nullptr;
    // Removed together with the test, and with it every file the test printed there.
    QTemporaryDir m_folder;
};

// Positions, captions and tab order are checked against fixed values. Positions are relative to
// each control's parent.
TEST_F(ReportFormTest, LaysOutItsControlsAsDesigned) {
    saveScreenshot(*m_form, u"mapeamento-form.png"_s);
    EXPECT_EQ(m_form->windowTitle(), u"Mapeamento Desossa"_s);
    EXPECT_EQ(m_form->size(), QSize(534, 303));
    // An empty caption here means that none is compared: the text is read from buttons and labels
    // alone, not from combos, date edits or the group box.
    const struct {
        QWidget* control;
        QRect geometry;
        QString caption;
    } controls[] = {
        {m_form->DBLookupComboBoxLinha(), {138, 73, 353, 21}, {}},
        {m_form->DbFamilia(), {138, 98, 353, 21}, {}},
        {m_form->DBMercadoDestino(), {138, 123, 353, 21}, {}},
        {m_form->RBData(), {35, 150, 99, 17}, u"    Data do Abate"_s},
        {m_form->cxDateEditDataAbate(), {138, 148, 140, 21}, {}},
        {m_form->RBEntrada(), {35, 176, 103, 17}, u"Entrada Desossa"_s},
        {m_form->cxDateEditDataDesossaInicial(), {138, 174, 140, 21}, {}},
        {m_form->cxDateEditDataDesossaFinal(), {282, 174, 140, 21}, {}},
        {m_form->cbCamarasSequestro(),
         {138, 236, 288, 17},
         u"Imprimir Carcaças contidas em Câmaras de Sequestro"_s},
        {m_form->rdgModoExibicaoCamara(), {136, 195, 185, 33}, {}},
        {m_form->Label1(), {59, 76, 75, 13}, u"Linha Produção"_s},
        {m_form->Label2(), {102, 102, 32, 13}, u"Familia"_s},
        {m_form->Label3(), {74, 127, 60, 13}, u"Procedência"_s},
        {m_form->Label4(), {25, 213, 109, 13}, u"Modo Exibição Câmara"_s},
    };
    for (const auto& c : controls) {
        const std::string name = c.control->objectName().toStdString();
        // A caption the font does not fit grows to the left, next to its control.
        if (qobject_cast<QLabel*>(c.control) || qobject_cast<QRadioButton*>(c.control)) {
            // The right edge is the fixed one. "Familia" is designed at left 102 with width 32, so
            // its right edge is 133; a wider font may move the left edge below 102, but the text
            // still ends just before its combo at 138.
            const QRect at = c.control->geometry();
            EXPECT_EQ(at.right(), c.geometry.right()) << name;
            EXPECT_EQ(at.top(), c.geometry.top()) << name;
            // At least the designed width and at least what the text needs, so that no caption is
            // cut off.
            EXPECT_GE(at.width(), std::max(c.geometry.width(), c.control->sizeHint().width()))
                << name;
        } else {
            // The other controls don't grow with their text and must match exactly.
            EXPECT_EQ(c.control->geometry(), c.geometry) << name;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.caption);
        }
        if (auto* label = qobject_cast<QLabel*>(c.control)) {
            EXPECT_EQ(label->text(), c.caption);
        }
    }
    // Tab order of the fields, from the line combo to the chamber mode.
    const QList<QWidget*> expected = {m_form->DBLookupComboBoxLinha(),
                                      m_form->DbFamilia(),
                                      m_form->DBMercadoDestino(),
                                      m_form->RBData(),
                                      m_form->cxDateEditDataAbate(),
                                      m_form->RBEntrada(),
                                      m_form->cxDateEditDataDesossaInicial(),
                                      m_form->cxDateEditDataDesossaFinal(),
                                      m_form->cbCamarasSequestro(),
                                      m_form->modoExibicaoCamaraItems()->button(0)};
    // Follows the focus chain once round from the line combo. The chain is a ring that also holds
    // widgets outside the list, so those are passed over and the loop stops when it is back at the
    // start.
    QList<QWidget*> order;
    QWidget* at = expected.first();
    // The test comes at the end of the loop because the walk begins on the very widget that ends
    // it.
    do {
        if (expected.contains(at))
            order << at;
        at = at->nextInFocusChain();
    } while (at != expected.first());
    EXPECT_EQ(order, expected);
}

// Reads the state after the first show, switches the mode both ways, makes a choice in a combo,
// and then hides and shows the form to see the defaults return.
TEST_F(ReportFormTest, FirstShowSetsTheDefaultsAndTheModesSwitchTheEdits) {
    EXPECT_TRUE(m_form->RBData()->isChecked());
    EXPECT_FALSE(m_form->RBEntrada()->isChecked());
    EXPECT_TRUE(m_form->cxDateEditDataAbate()->isEnabled());
    // The 8th is the server's date; the local clock stands on the 9th, so a default taken from it
    // would fail here.
    EXPECT_EQ(m_form->cxDateEditDataAbate()->date(), serverClock.date());
    EXPECT_EQ(m_form->cxDateEditDataAbate()->text(), u"08/03/2024"_s);
    for (MaskedDateEdit* edit :
         {m_form->cxDateEditDataDesossaInicial(), m_form->cxDateEditDataDesossaFinal()}) {
        // Both ends are filled in although they are disabled, so switching to the deboning period
        // starts from valid dates.
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->dateTime(), serverClock);
    }
    EXPECT_TRUE(m_form->cbCamarasSequestro()->isChecked());
    EXPECT_EQ(m_form->DbFamilia()->currentText(), u"<Todas>"_s);
    EXPECT_EQ(m_form->DBMercadoDestino()->currentText(), u"<Todas>"_s);
    EXPECT_EQ(m_form->modoExibicaoCamaraItems()->checkedId(), 0);
    // The line list puts the session company's lines first.
    DataSet& lines = m_form->data().cds_LinhaProducao();
    // The combo shows the current row of its list, so the first row decides the default line. It
    // must belong to company 1, the company of the session.
    EXPECT_EQ(lines.recNo(), 1);
    EXPECT_EQ(lines.fieldByName(u"CODIGO_EMPRESA"_s).asFloat(), 1.0);
    EXPECT_EQ(m_form->DBLookupComboBoxLinha()->currentText(),
              lines.fieldByName(u"DESCRICAO"_s).asString());
    // The choices are what a run receives, so they must agree with what the combos show: the key
    // of the current line, and 0 where "<Todas>" stands.
    const ReportChoices defaults = m_form->choices();
    EXPECT_EQ(defaults.lineKey, lines.fieldByName(u"ID_LINHA_PRODUCAO"_s).asFloat());
    EXPECT_EQ(defaults.lineCompany, 1.0);
    EXPECT_EQ(defaults.familyKey, 0.0);
    EXPECT_EQ(defaults.marketKey, 0.0);

    QTest::mouseClick(m_form->RBEntrada(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(m_form->RBData()->isChecked());
    EXPECT_FALSE(m_form->cxDateEditDataAbate()->isEnabled());
    EXPECT_TRUE(m_form->cxDateEditDataDesossaInicial()->isEnabled());
    EXPECT_TRUE(m_form->cxDateEditDataDesossaFinal()->isEnabled());
    EXPECT_EQ(m_form->choices().mode, FilterMode::DeboningEntry);
    QTest::mouseClick(m_form->RBData(), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(m_form->cxDateEditDataAbate()->isEnabled());
    EXPECT_FALSE(m_form->cxDateEditDataDesossaInicial()->isEnabled());
    EXPECT_EQ(m_form->cxDateEditDataAbate()->date(), serverClock.date()) << "kept while disabled";

    // A choice in a combo moves its list's current row: the run reads the user's choice.
    m_form->DbFamilia()->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a user's choice, so
    // the test sends it itself. Index 1 is record 2, since records count from 1.
    Q_EMIT m_form->DbFamilia()->activated(1);
    EXPECT_EQ(m_form->data().cdsFamilia().recNo(), 2);
    EXPECT_NE(m_form->choices().familyKey, 0.0);

    // Every show applies the defaults again.
    m_form->hide();
    // The family chosen above must be gone, in the combo and in its list, which goes back to
    // record 1.
    m_form->show();
    EXPECT_EQ(m_form->DbFamilia()->currentText(), u"<Todas>"_s);
    EXPECT_EQ(m_form->data().cdsFamilia().recNo(), 1);
}

// Stops the defaults halfway and checks which were already applied, which fixes the order in which
// showing the form sets them.
TEST_F(ReportFormTest, AListThatCannotOpenOnShowLeavesTheDefaultsSetBeforeIt) {
    Connection& connection = Global_Library->DBXConnection;
    // The line list is opened before the family list, so one show covers both situations: a list
    // that opens without rows and a list that cannot open.
    execute(connection, u"DELETE FROM KORVA_PCP.LINHA_PRODUCAO"_s);
    execute(connection, u"ALTER TABLE KORVA_PCP.FAMILIA RENAME TO FAMILIA_FORA"_s);
    // The error comes up while the form is being shown, so the capture has to exist before show is
    // called.
    MessageCapture messages;
    // A second form on the same connection, because the fixture's form has already opened its
    // lists and set its defaults.
    TF_RMapeamentoDesossa2 form(connection);
    form.show();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(form.isVisible());
    // Set before the family list failed: the dates, and the key 0 of an empty line list.
    EXPECT_EQ(form.cxDateEditDataAbate()->date(), serverClock.date());
    EXPECT_EQ(form.cxDateEditDataDesossaInicial()->dateTime(), serverClock);
    EXPECT_EQ(form.DBLookupComboBoxLinha()->keyValue().toDouble(), 0.0);
    // No row is selected in an empty list, which shows as index -1 beside the key 0.
    EXPECT_EQ(form.DBLookupComboBoxLinha()->currentIndex(), -1);
    // Not reached: the mode and the sequestration box keep their state from creation.
    EXPECT_FALSE(form.RBData()->isChecked());
    EXPECT_FALSE(form.cbCamarasSequestro()->isChecked());
}

TEST_F(ReportFormTest, AStartAfterTheEndIsRefusedBeforeAnyQueryAndEqualDatesRun) {
    // Keyboard focus and typed keys work only in the active window, so the test waits until the
    // form is that window.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    // The start becomes 16:45:01 against an end of 16:45:00, the smallest difference that is
    // refused.
    chooseDeboningPeriod(serverClock.addSecs(1), serverClock);
    MessageCapture messages;
    QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages.messages()[0].text, u"Data Final maior do que a data Inicial !"_s);
    EXPECT_EQ(QApplication::focusWidget(), m_form->cxDateEditDataDesossaInicial());
    EXPECT_FALSE(m_form->data().cds_Relatorio().active()) << "nothing was queried";
    // A refused run must release the click flag as well, or the second press further down would be
    // ignored.
    EXPECT_FALSE(m_form->BotaoClicado());

    // The check selects the whole start date: the correction is typed over it.
    MaskedDateEdit* start = m_form->cxDateEditDataDesossaInicial();
    EXPECT_EQ(start->selectedText(), u"08/03/2024 16:45:01"_s);
    // The digits read day, month, year and time, and the mask puts in the separators:
    // 06032024164500 becomes 06/03/2024 16:45:00, two days before the server's clock.
    QTest::keyClicks(start, u"06032024164500"_s);
    EXPECT_EQ(start->dateTime(), serverClock.addDays(-2));
    const QStringList pages = previewPages(m_form->B_Visualiza());
    // The one message is still that of the first attempt, so the corrected period added none.
    EXPECT_TRUE(messages.messages().size() == 1u) << messages.messages().back().text.toStdString();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"\"Entrada Desossa:\""_s)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"\"06/03/2024 16:45:00\""_s)) << pages[0].toStdString();
    EXPECT_TRUE(m_form->data().cds_Relatorio().active());
}

// Works through the keyboard as a user does: the typed digits must change the choices, and the Tab
// key must move between fields, not inside them.
TEST_F(ReportFormTest, DatesAreTypedDigitByDigitAndOneTabLeavesEachDateField) {
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    MaskedDateEdit* slaughter = m_form->cxDateEditDataAbate();
    // Four pixels in from the left edge, so the click puts the cursor before the first digit of
    // the day.
    const QPoint textStart(4, slaughter->height() / 2);
    QTest::mouseClick(slaughter, Qt::LeftButton, {}, textStart);
    // Two digits replace the day alone: 08/03/2024 becomes 14/03/2024.
    QTest::keyClicks(slaughter, u"14"_s);
    EXPECT_EQ(slaughter->date(), QDate(2024, 3, 14));
    // With the whole text selected, the eight digits replace the full date. They are read with the
    // day first, so 01022024 is 1 February.
    QTest::keyClick(slaughter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(slaughter, u"01022024"_s);
    EXPECT_EQ(slaughter->date(), QDate(2024, 2, 1));
    EXPECT_EQ(m_form->choices().slaughterDate, encodeDateTime(2024, 2, 1));
    // A single Tab has to leave the field; it must not stop at the month or the year on its way.
    QTest::keyClick(slaughter, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), slaughter);

    QTest::mouseClick(m_form->RBEntrada(), Qt::LeftButton, {}, QPoint(5, 8));
    MaskedDateEdit* start = m_form->cxDateEditDataDesossaInicial();
    MaskedDateEdit* end = m_form->cxDateEditDataDesossaFinal();
    QTest::mouseClick(start, Qt::LeftButton, {}, textStart);
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), end);
    EXPECT_EQ(end->selectedText(), end->displayText()) << "entered by Tab: all selected";
    // Shift+Tab reaches a widget as the key Backtab with Shift held, so both are sent.
    QTest::keyClick(end, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_Tab);
    QTest::keyClick(end, Qt::Key_Tab);
    // From the end date Tab goes on to the sequestration box, the same order as in the layout
    // test.
    EXPECT_EQ(QApplication::focusWidget(), m_form->cbCamarasSequestro());
}

/// Stands for the host program's own translator: its texts and its choice for one of Qt's.
class HostTranslator : public QTranslator {
public:
    // A null text tells Qt that this translator has no answer, so it asks the next one and in the
    // end uses the source text.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "HostWindow") == 0 && qstrcmp(source, "Quit") == 0)
            return u"Sair do sistema"_s;
        if (qstrcmp(context, "QPrintDialog") == 0 && qstrcmp(source, "Print") == 0)
            return u"Impressão do anfitrião"_s;
        return {};
    }
    // A QTranslator without a loaded file counts as empty. This one holds its texts in code, so it
    // has to say that it is not.
    bool isEmpty() const override { return false; }
};

/// The texts of a window's buttons, group boxes and menu items, without accelerators.
QStringList visibleTexts(const QWidget& window) {
    // Hidden controls are left out, because a dialog also holds parts that the user has not
    // opened.
    QStringList texts;
    // Makes texts comparable: "&Desfazer\tCtrl+Z" becomes "Desfazer", first without the
    // accelerator mark and then cut at the tab before the shortcut.
    const auto clean = [](QString text) { return text.remove(u'&').section(u'\t', 0, 0); };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << clean(button->text());
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        if (group->isVisible())
            texts << clean(group->title());
    return texts;
}

TEST_F(ReportFormTest, QtTextsAndMessageBoxesArePortugueseWhileTheFormIsShown) {
    HostTranslator host;
    // Qt asks the translator installed last first. The form is hidden and shown again after this
    // line, so its Portuguese texts come after the host's and win where both have an answer.
    QCoreApplication::installTranslator(&host);
    m_form->hide();
    m_form->show();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    ASSERT_TRUE(qtPortugueseInstalled()) << "qt6-translations-l10n is installed by scripts/test";
    // The host's own texts must still come through, since the module's translator has nothing for
    // them.
    EXPECT_EQ(QCoreApplication::translate("HostWindow", "Quit"), u"Sair do sistema"_s);

    // The date fields' own menu.
    const std::unique_ptr<QMenu> menu(m_form->cxDateEditDataAbate()->createStandardContextMenu());
    QStringList items;
    for (const QAction* item : menu->actions())
        items << item->text().remove(u'&').section(u'\t', 0, 0);
    EXPECT_TRUE(items.contains(u"Desfazer"_s)) << items.join(u", "_s).toStdString();
    EXPECT_TRUE(items.contains(u"Colar"_s)) << items.join(u", "_s).toStdString();
    EXPECT_TRUE(items.contains(u"Selecionar tudo"_s)) << items.join(u", "_s).toStdString();

    // The print dialog "Imprime" shows.
    QStringList dialogTexts;
    QString dialogTitle;
    {
        // The print dialog is the real one in this test, because no print setup has been put in
        // its place.
        const auto watch = whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            // "Opções >>" shows the page range and the copies.
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text().remove(u'&').startsWith(u"Op"_s))
                    QTest::mouseClick(button, Qt::LeftButton);
            // Read after the click above: only then are the page range and the copies visible, and
            // the button itself has changed to "Opções <<", as expected below.
            dialogTexts = visibleTexts(dialog);
            saveScreenshot(dialog, u"mapeamento-print-dialog.png"_s);
            // Rejecting the dialog prints nothing and lets the click on "Imprime" return.
            dialog.reject();
        });
        QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    }
    const std::string shown = dialogTexts.join(u", "_s).toStdString();
    // The host has its own text for the dialog's "Print", so this title also shows that the
    // module's texts go first while the form is visible.
    EXPECT_EQ(dialogTitle, u"Imprimir"_s);
    for (const QString& text :
         {u"Cancelar"_s, u"Propriedades"_s, u"Impressora"_s, u"Intervalo de impressão"_s,
          u"Configurações de saída"_s, u"Opções <<"_s})
        EXPECT_TRUE(dialogTexts.contains(text)) << text.toStdString() << " in " << shown;
    // The English texts are looked for as well, as one could stand untranslated beside the
    // Portuguese ones.
    for (const QString& english : {u"Print"_s, u"Cancel"_s, u"Properties"_s, u"Printer"_s,
                                   u"Print range"_s, u"Output Settings"_s, u"Options <<"_s})
        EXPECT_FALSE(dialogTexts.contains(english)) << english.toStdString() << " in " << shown;

    // A message box is titled with the form's caption.
    QString boxTitle;
    QStringList boxButtons;
    // A start one second after the end brings up the refusal, a plain way to get a message box
    // without running the report.
    chooseDeboningPeriod(serverClock.addSecs(1), serverClock);
    {
        // Messages are not captured in this test, so a real box opens and its title and buttons
        // can be read.
        const auto watch = whenModal<QMessageBox>([&](QMessageBox& box) {
            boxTitle = box.windowTitle();
            boxButtons = visibleTexts(box);
            box.accept();
        });
        QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    }
    EXPECT_EQ(boxTitle, u"Mapeamento Desossa"_s);
    EXPECT_EQ(boxButtons, QStringList{u"OK"_s});

    // Once the module's windows are gone, the host's translators speak alone again.
    m_form->close();
    EXPECT_FALSE(qtPortugueseInstalled());
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), u"Impressão do anfitrião"_s);
    QCoreApplication::removeTranslator(&host);
    // With both translators gone, Qt is back to its own source text.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), u"Print"_s);
}

// Runs the same choices to the screen, to a page archive and to a PDF. The clocks are pinned, so a
// time printed on a page can't make two runs differ.
TEST_F(ReportFormTest, PreviewAndPrintOfTheSameChoicesGiveTheSamePages) {
    const QStringList previewed = previewPages(m_form->B_Visualiza());
    ASSERT_FALSE(previewed.isEmpty());
    EXPECT_TRUE(previewed[0].contains(u"\"Data do Abate:\""_s));
    EXPECT_TRUE(previewed[0].contains(u"\"08/03/2024\""_s));

    // Printed to a page archive (a file name ending in .raf), by the menu's shortcut.
    const QString archive = m_folder.filePath(u"mapa.raf"_s);
    printTo(archive);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    QTest::keyClick(m_form, Qt::Key_P, Qt::ControlModifier);
    // The archive is read straight away, because the whole print has been written by the time the
    // key press returns.
    const ArchivedReport printed = PageArchiveReader::read(archive);
    QStringList printedPages;
    for (const Page& page : printed.pages)
        printedPages << dumpPage(page);
    // Page dumps are compared as text and in order, so a page that is missing, added or drawn
    // differently fails.
    EXPECT_EQ(printedPages, previewed);
    EXPECT_EQ(printed.run.documentName, u"Mapeamento Desossa"_s);

    // To a PDF, read back as text.
    const QString pdf = m_folder.filePath(u"mapa.pdf"_s);
    printTo(pdf);
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    // Without the tool the test ends here as skipped; failures found before this point still
    // count.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count(u'\f'), previewed.size());
    EXPECT_TRUE(text.contains(u"Mapeamento Desossa"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Data do Abate: 08/03/2024"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total Geral"_s));

    // A cancelled print dialog prints nothing.
    const QString cancelled = m_folder.filePath(u"cancelled.pdf"_s);
    // Acts like a dialog that was filled in and then cancelled: a file name is set, but the answer
    // is false. If the answer were ignored, the file would appear.
    m_form->setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFileName(cancelled);
        return false;
    });
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST_F(ReportFormTest, PrintPageRangeSendsOnlyThosePages) {
    const QString archive = m_folder.filePath(u"range.raf"_s);
    // Each deboning entry date starts a new page.
    chooseDeboningPeriod(serverClock.addDays(-3), serverClock);
    QStringList previewed = previewPages(m_form->B_Visualiza());
    // Page 2 is printed alone further down, so the report needs at least two pages.
    ASSERT_GE(previewed.size(), 2);
    m_form->setPrintSetup([archive](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archive);
        printer.setPrintRange(QPrinter::PageRange);
        // The printer counts pages from 1 and the list from 0, so the range 2 to 2 is
        // previewed[1].
        printer.setFromTo(2, 2);
        return true;
    });
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    const ArchivedReport printed = PageArchiveReader::read(archive);
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_EQ(dumpPage(printed.pages[0]), previewed[1]);

    // A range past the last page prints nothing and says how many pages there are.
    const QString beyond = m_folder.filePath(u"beyond.pdf"_s);
    const int pages = int(previewed.size());
    m_form->setPrintSetup([&](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(beyond);
        printer.setPrintRange(QPrinter::PageRange);
        // The range begins just after the last page: a report of 2 pages gets 3 to 5, and the
        // message must name 2 pages and the missing page 3.
        printer.setFromTo(pages + 1, pages + 3);
        return true;
    });
    MessageCapture messages;
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              u"O relatório tem %1 páginas; não há página %2 para imprimir. Nada foi impresso."_s
                  .arg(pages)
                  .arg(pages + 1));
    // The range is checked before the output is opened, so not even an empty file is left behind.
    EXPECT_FALSE(QFile::exists(beyond));
    EXPECT_FALSE(m_form->BotaoClicado());
}

// The file name offered goes through three stages: the home folder, its documents folder once
// there is one, and then whatever the user last accepted in the dialog.
TEST_F(ReportFormTest, PrintingOffersAFolderThatExistsThenTheLastChoicesOfTheRun) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed: the dialog offers it before any file";
    // A fresh account: a home folder without a documents folder.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole process, so it is put back however the test ends, also
    // after a failed assertion.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        // A null value means that the variable was not set. Writing it back would leave an empty
        // variable, so it is removed instead.
        if (config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
    });
    // The temporary folder becomes the home. XDG_CONFIG_HOME is removed too, since it could lead
    // to the real account's setting for the documents folder.
    qputenv("HOME", m_folder.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QString offered;
    m_form->setPrintSetup([&offered](QPrinter& printer, int) {
        // Takes note of the offered file and then cancels, so this request leaves no choice behind
        // and the next one works out its offer afresh.
        offered = printer.outputFileName();
        return false;
    });
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(offered, m_folder.filePath(u"Report.pdf"_s));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(u"Documents"_s));
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(offered, m_folder.filePath(u"Documents/Report.pdf"_s));

    // In the print dialog: another file and two copies.
    m_form->setPrintSetup({});
    // With the print setup emptied, the form shows the real print dialog again.
    const QString chosen = m_folder.filePath(u"mapa-escolhido.pdf"_s);
    {
        const auto watch = whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
            auto* file = dialog.findChild<QLineEdit*>(u"filename"_s);
            auto* copies = dialog.findChild<QSpinBox*>(u"copies"_s);
            // The two fields are found by their names inside Qt's dialog. If one is missing the
            // dialog still has to be closed, or its event loop would keep the test waiting.
            if (!file || !copies) {
                ADD_FAILURE() << "the dialog's file field or copies box is missing";
                dialog.reject();
                return;
            }
            // Selecting everything first makes the typed name replace the offered one instead of
            // being added to it.
            file->selectAll();
            QTest::keyClicks(file, chosen);
            copies->selectAll();
            QTest::keyClicks(copies, u"2"_s);
            dialog.accept();
        });
        QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    }
    EXPECT_TRUE(QFile::exists(chosen));
    // The next print request of the run starts from them.
    QString fileShown;
    int copiesShown = 0;
    {
        const auto watch = whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
            if (auto* file = dialog.findChild<QLineEdit*>(u"filename"_s))
                fileShown = file->text();
            if (auto* copies = dialog.findChild<QSpinBox*>(u"copies"_s))
                copiesShown = copies->value();
            // The values have been read by now, so the dialog is cancelled and nothing is printed
            // a second time.
            dialog.reject();
        });
        QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    }
    EXPECT_EQ(fileShown, chosen);
    EXPECT_EQ(copiesShown, 2);
}

// Changes the clock and the data between preview and print, so that each difference on the printed
// pages shows that something was read again and not taken from the screen.
TEST_F(ReportFormTest, PrintingFromThePreviewRunsTheReportAgainWithItsOwnLegendAndTime) {
    Connection& connection = Global_Library->DBXConnection;
    // Switches the emission date on for every row of the table; without it the footers would carry
    // no time to compare.
    execute(connection, u"UPDATE KORVA_PEC.PARAMETROS SET DATA_EMISSAO_RELATORIO = 1"_s);
    const QString archive = m_folder.filePath(u"from-preview.raf"_s);
    QStringList previewed;
    const auto watch = whenModal<TCF_Preview7>([&](TCF_Preview7& preview) {
        PageViewer& viewer = *preview.ppViewer1();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return viewer.pageCount() > 0 && !viewer.isGenerating(); }, 60000));
        for (int i = 0; i < viewer.pages().count(); ++i)
            previewed << dumpPage(*viewer.pages().page(i));
        // Between the preview and the print the clock moves on and every weighing changes.
        setClockOverride(encodeDateTime(2024, 3, 9, 9, 45));
        // A thousand more on each weighing changes the figures but not which pieces are chosen, so
        // the print keeps the number of pages of the preview.
        execute(connection, u"UPDATE KORVA_PEC.PESAGEM_DESOSSA SET PESO = PESO + 1000"_s);
        // Set on the viewer and not on the form, because this print starts from the preview
        // window.
        viewer.setPrintSetup([archive](QPrinter& printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(archive);
            return true;
        });
        // The key goes to the widget with the focus inside the preview, and the print it starts is
        // finished before the preview is closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        preview.close();
    });
    QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);

    ASSERT_FALSE(previewed.isEmpty());
    EXPECT_TRUE(previewed[0].contains(u"\"09/03/2024 08:30:00\""_s)) << "emission on screen";
    const ArchivedReport printed = PageArchiveReader::read(archive);
    ASSERT_EQ(printed.pages.size(), static_cast<std::size_t>(previewed.size()));
    const QString firstPrinted = dumpPage(printed.pages.front());
    EXPECT_TRUE(firstPrinted.contains(u"\"09/03/2024 09:45:00\""_s)) << "the print's own time";
    EXPECT_TRUE(previewed.back().contains(u"\"Legenda\""_s));
    // The print's time is put back to the preview's before comparing, so what still differs on the
    // legend page comes from the changed weighings and not from the clock.
    EXPECT_NE(dumpPage(printed.pages.back()).replace(u"09:45:00"_s, u"08:30:00"_s),
              previewed.back())
        << "the legend is queried again for the print";
}

TEST_F(ReportFormTest, ImprimeWhileAPreviewRunsIsIgnored) {
    int printRequests = 0;
    // Counts how often a print gets as far as its setup; returning false keeps each one from
    // printing.
    m_form->setPrintSetup([&printRequests](QPrinter&, int) {
        ++printRequests;
        return false;
    });
    MessageCapture messages;
    bool busyDuringPreview = false;
    const auto watch = whenModal<TCF_Preview7>([&](TCF_Preview7& preview) {
        busyDuringPreview = m_form->BotaoClicado();
        // click() calls the button directly, so the press reaches the form even though the preview
        // is modal. Only the form's own flag can then hold it back.
        m_form->B_Imprime()->click();
        preview.close();
    });
    QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    EXPECT_TRUE(busyDuringPreview);
    EXPECT_EQ(printRequests, 0);
    // The press is dropped silently, without a message to the user.
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(m_form->BotaoClicado());
    // A count of exactly 1 after this press also shows that the ignored one was not kept and run
    // later.
    QTest::mouseClick(m_form->B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(printRequests, 1) << "after the preview a print request runs";
}

TEST_F(ReportFormTest, ADatabaseErrorInTheRunShowsTheErrorBoxAndTheNextRunWorks) {
    Connection& connection = Global_Library->DBXConnection;
    // The table holds the emission setting, which is read after the report's query, so the error
    // strikes when part of the run is already done.
    execute(connection, u"ALTER TABLE KORVA_PEC.PARAMETROS RENAME TO PARAMETROS_FORA"_s);
    MessageCapture messages;
    QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages.messages()[0].text.contains(u"parametros"_s, Qt::CaseInsensitive))
        << messages.messages()[0].text.toStdString();
    EXPECT_TRUE(m_form->isVisible());
    // If the flag stayed set after an error, the form would ignore the next press and the preview
    // below would not open.
    EXPECT_FALSE(m_form->BotaoClicado());

    execute(connection, u"ALTER TABLE KORVA_PEC.PARAMETROS_FORA RENAME TO PARAMETROS"_s);
    // Empties the capture so that the last check counts only messages from the second run.
    messages.clear();
    EXPECT_FALSE(previewPages(m_form->B_Visualiza()).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace

} // namespace korva::test
