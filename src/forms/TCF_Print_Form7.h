// Base of the printable parameter forms: preview, print and close behind a click guard.
#pragma once

#include "TCF_Global_Form7.h"

#include <memory>

class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace korva {

class ReportInstance;

/// The tool bar "&Visualiza", "&Imprime", "&Sair" and its context menu Print_PopupMenu, which
/// the base form attaches to nothing (a descendant attaches it with attachContextMenu to put
/// its shortcuts in force). A concrete form overrides B_VisualizaClick and B_ImprimeClick; a
/// click on either button runs the override behind the click guard: the focused editor's exit
/// processing runs first, a request made while another runs is dropped silently, and errors
/// reach the standard error box after the busy flag is cleared.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Print_Form7(QWidget* parent = nullptr);
    ~TCF_Print_Form7() override;

    QToolButton* B_Visualiza() const { return m_visualiza; }
    QToolButton* B_Imprime() const { return m_imprime; }
    QFrame* Template_Separator2() const { return m_templateSeparator2; }
    QToolButton* B_Sair() const { return m_sair; }
    QMenu* Print_PopupMenu() const { return m_popupMenu; }
    QAction* Visualiza1() const { return m_visualiza1; }
    QAction* Imprime1() const { return m_imprime1; }
    QAction* Sair1() const { return m_sair1; }
    /// The print dialog with the page-range choice, made on first use.
    QPrintDialog* PrintDialog1();

    /// True while a preview or print request runs.
    bool BotaoClicado() const { return m_botaoClicado; }

    /// Shows report (pipelines bound, device the screen) in a new preview window, modally; the
    /// window is released once the current event has been handled, however Execute ends.
    /// Errors of the run are not caught here.
    void Preview(QObject* sender, ReportInstance& report);
    /// Shows PrintDialog1; nothing is read back from it.
    void B_ConfiguraClick();
    void B_SairClick();

protected:
    /// Preview hook, run behind the click guard with the pressed button as sender. The base
    /// does nothing.
    virtual void B_VisualizaClick(QObject* sender);
    /// Print hook, run behind the click guard with the pressed button as sender. The base
    /// does nothing.
    virtual void B_ImprimeClick(QObject* sender);

private:
    using ClickHandler = void (TCF_Print_Form7::*)(QObject*);
    /// Binds both buttons to the click guard around the most derived hooks.
    void FormCreate();
    /// Throws SilentAbort when a request is already running; rethrows the handler's errors.
    void clickGuard(ClickHandler handler, QObject* sender);

    QToolButton* m_visualiza;
    QToolButton* m_imprime;
    QFrame* m_templateSeparator2;
    QToolButton* m_sair;
    QMenu* m_popupMenu;
    QAction* m_visualiza1 = nullptr;
    QAction* m_imprime1 = nullptr;
    QAction* m_sair1 = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
    bool m_botaoClicado = false;
};

} // namespace korva
