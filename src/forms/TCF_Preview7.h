// The report preview window: the page viewer with paging, page field, zoom and printing.
#pragma once

#include "PreviewExport.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace korva {

class Connection;
class PageSource;
class PreviewFind;
class PreviewQueryPump;
class PageOutline;
class PageThumbnails;
class PageViewer;
class ReportInstance;
class TNumEdit;

/// "Visualização": shows a report page by page. The report is generated when the page field
/// first takes the focus in a showing (Executed), the first page at once and the rest between
/// events. The page field keeps the focus and drives scrolling and paging from the keyboard;
/// the context menu's shortcuts (Ctrl+P, Ctrl+G, Ctrl+Z, Esc) work wherever the focus is.
/// Errors of the report and the viewer go to the standard error box; the window stays open.
class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

    /// Shows report, its pipelines bound and its events set, maximised and modally; returns
    /// when the window closes. The report must outlive the call; the window keeps nothing of
    /// it afterwards.
    void Execute(ReportInstance& report);
    /// As above for any source of pages.
    void Execute(std::unique_ptr<PageSource> source);
    /// Shows the pages of a page archive written by the report engine, to read and print them
    /// again. A file that cannot be read is reported in the error box.
    void ExecuteArchive(const QString& fileName);
    /// The pages the next showing generates, without showing the window (Execute does both).
    void setSource(std::unique_ptr<PageSource> source);
    /// What the menu's export items write the report's rows with; none hides them.
    void setTableExport(PreviewExport::Exporter exporter);
    /// The connection the report queries while its pages are made (null for none): while such
    /// a query runs the window keeps answering, its "Cancelar" cancels the query, and printing,
    /// the exports and a new generation wait for it (PreviewQueryPump); "Cancelar" in the
    /// print window cancels the print's queries. Kept until the next Execute returns.
    void setQueryConnection(Connection* connection);

    /// True once the report has been generated in the current showing.
    bool Executed() const { return m_executed; }

    QWidget* ToolBar1() const { return m_toolBar; }
    QToolButton* B_Sair() const { return m_sair; }
    QToolButton* B_Imprime() const { return m_imprime; }
    QToolButton* SpeedButton3() const { return m_first; }
    QToolButton* SpeedButton4() const { return m_prior; }
    QToolButton* SpeedButton5() const { return m_next; }
    QToolButton* SpeedButton6() const { return m_last; }
    TNumEdit* NumEdit1() const { return m_numEdit; }
    QComboBox* AdrockComboBox1() const { return m_zoom; }
    PageViewer* ppViewer1() const { return m_viewer; }
    PageThumbnails* Thumbnails() const { return m_thumbnails; }
    PageOutline* Outline() const { return m_outline; }
    /// The side panel's tabs: thumbnails ("Miniaturas") and outline ("Estrutura").
    QTabWidget* SidePanel() const { return m_sidePanel; }
    QLabel* L_Status() const { return m_status; }
    /// "Cancelar" in the status line, shown while pages are made: stops making them and keeps
    /// those made.
    QToolButton* B_Cancelar() const { return m_cancelar; }
    QMenu* PopupMenu1() const { return m_popupMenu; }
    QAction* Imprime1() const { return m_imprime1; }
    QAction* Irparapgina1() const { return m_irParaPagina1; }
    QAction* Zoom1() const { return m_zoom1; }
    QAction* Sair1() const { return m_sair1; }
    QAction* Exportarparaexcel1() const { return m_export->excel(); }
    QAction* ExportarparaCSV1() const { return m_export->csv(); }
    /// The search field, hit list and search keys.
    PreviewFind& Find() const { return *m_find; }

protected:
    void showEvent(QShowEvent* event) override;
    /// Closing ends the page field's entry while the window is still active, so that the next
    /// showing enters it, and generates, afresh. Closing while a slice of generation handles
    /// the window's events stops the generation (and its query) and closes once it returns.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createToolBar();
    QFrame* createPagingGroup();
    QFrame* createZoomGroup();
    QFrame* createStatusLine();
    void createPopupMenu();
    void connectHandlers();

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void B_ImprimeClick();
    void B_SairClick();

    bool m_executed = false;
    QWidget* m_toolBar = nullptr;
    QToolButton* m_sair = nullptr;
    QToolButton* m_imprime = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    TNumEdit* m_numEdit = nullptr;
    QComboBox* m_zoom = nullptr;
    PageViewer* m_viewer = nullptr;
    PageThumbnails* m_thumbnails = nullptr;
    PageOutline* m_outline = nullptr;
    QTabWidget* m_sidePanel = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_cancelar = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_imprime1 = nullptr;
    QAction* m_irParaPagina1 = nullptr;
    QAction* m_zoom1 = nullptr;
    QAction* m_sair1 = nullptr;
    PreviewExport* m_export = nullptr;
    PreviewFind* m_find = nullptr;
    Connection* m_queryConnection = nullptr;
    std::unique_ptr<PreviewQueryPump> m_queryPump;
    /// The result of a close asked for inside a slice of generation, done once it returns.
    std::optional<int> m_closeAfterSlice;
    /// The tool bar's row of controls; the search field ends it.
    QHBoxLayout* m_toolBarRow = nullptr;
};

} // namespace korva
