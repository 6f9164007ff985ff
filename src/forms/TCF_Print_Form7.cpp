// Base of the printable parameter forms: preview, print and close behind a click guard.
#include "TCF_Print_Form7.h"

#include "SpeedButton.h"
#include "TCF_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/DeleteLater.h"
#include "platform/ui/Guarded.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// Caption only: a glyph above it would not fit in the strip's 26-pixel buttons.
constexpr QSize buttonSize(65, 26);

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent)
    : TCF_Global_Form7(parent)
    , m_visualiza(createSpeedButton(
          {u"B_Visualiza"_s, u"&Visualiza"_s, u"Exibir o relatório em vídeo"_s, buttonSize, {}},
          ToolBar1()))
    , m_imprime(createSpeedButton(
          {u"B_Imprime"_s, u"&Imprime"_s, u"Imprimir o relatório"_s, buttonSize, {}}, ToolBar1()))
    , m_templateSeparator2(new QFrame(ToolBar1()))
    , m_sair(createSpeedButton({u"B_Sair"_s, u"&Sair"_s, u"Fechar a janela"_s, buttonSize, {}},
                               ToolBar1()))
    , m_popupMenu(new QMenu(this)) {
    setWindowTitle(u"Relatorio"_s);
    setFixedSize(481, 199);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    m_templateSeparator2->setObjectName(u"Template_Separator2"_s);
    m_templateSeparator2->setFrameShape(QFrame::VLine);
    m_templateSeparator2->setFrameShadow(QFrame::Sunken);
    m_templateSeparator2->setFixedSize(8, 26);
    toolBarLayout()->addWidget(m_visualiza);
    toolBarLayout()->addWidget(m_imprime);
    toolBarLayout()->addWidget(m_templateSeparator2);
    toolBarLayout()->addWidget(m_sair);

    m_popupMenu->setObjectName(u"Print_PopupMenu"_s);
    m_visualiza1 = addMenuItem(m_popupMenu, u"Visualiza1"_s, u"&Visualiza"_s,
                               {QKeySequence(Qt::CTRL | Qt::Key_I)});
    m_imprime1 = addMenuItem(m_popupMenu, u"Imprime1"_s, u"&Imprime"_s,
                             {QKeySequence(Qt::CTRL | Qt::Key_P)});
    m_popupMenu->addSeparator()->setObjectName(u"N2"_s);
    m_sair1 =
        addMenuItem(m_popupMenu, u"Sair1"_s, u"&Sair"_s, {QKeySequence(Qt::CTRL | Qt::Key_F4)});
    // A menu item clicks its button, so keyboard and mouse pass the same guard.
    connectGuarded(m_visualiza1, &QAction::triggered, this, [this] { m_visualiza->click(); });
    connectGuarded(m_imprime1, &QAction::triggered, this, [this] { m_imprime->click(); });
    connectGuarded(m_sair1, &QAction::triggered, this, [this] { m_sair->click(); });
    connectGuarded(m_sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    FormCreate();
}

TCF_Print_Form7::~TCF_Print_Form7() {
    // The dialog refers to the printer: it goes first.
    delete m_printDialog;
}

void TCF_Print_Form7::FormCreate() {
    // The hooks are virtual, so the guard always calls the most derived form's handlers.
    connectGuarded(m_visualiza, &QToolButton::clicked, this,
                   [this] { clickGuard(&TCF_Print_Form7::B_VisualizaClick, m_visualiza); });
    connectGuarded(m_imprime, &QToolButton::clicked, this,
                   [this] { clickGuard(&TCF_Print_Form7::B_ImprimeClick, m_imprime); });
    m_botaoClicado = false;
}

void TCF_Print_Form7::clickGuard(ClickHandler handler, QObject* sender) {
    // Taking the focus to the form runs the edited control's exit processing (commit,
    // validation) before the request.
    setFocus(Qt::OtherFocusReason);
    if (m_botaoClicado)
        throw SilentAbort();
    m_botaoClicado = true;
    const auto done = qScopeGuard([this] { m_botaoClicado = false; });
    (this->*handler)(sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject*) {}

void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::Preview(QObject*, ReportInstance& report) {
    // Owned by the application, not by this form: the preview is a window of its own.
    const std::unique_ptr<TCF_Preview7, DeleteLater> window(new TCF_Preview7());
    window->Execute(report);
}

QPrintDialog* TCF_Print_Form7::PrintDialog1() {
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(u"PrintDialog1"_s);
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TCF_Print_Form7::B_ConfiguraClick() {
    PrintDialog1()->exec();
}

void TCF_Print_Form7::B_SairClick() {
    close();
}

} // namespace korva
