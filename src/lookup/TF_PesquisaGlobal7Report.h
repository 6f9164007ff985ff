// The multi-select lookup dialog for report parameters: ticked rows, an active/inactive
// filter on a status column, inactive rows in red.
#pragma once

#include "LookupDialog.h"
#include "TParametrosPesquisa.h"

#include <QStringList>

#include <optional>

class QCheckBox;
class QFrame;

namespace korva {

/// The module keeps one, F_PesquisaGlobal7Report, from load to unload. A caller fills
/// parametrosPesquisa (and ResultField) and calls Open; afterwards the parameters are back at
/// their defaults whatever the outcome. The search text and the case choice carry over
/// between openings; the status boxes are reset at every showing.
///
/// The caller's statement: in multi-select mode its first column is SEL (1 ticked, 0 not),
/// ticked in memory only; a status column, when there is one, comes last. The grid has eleven
/// column positions, so the result has at most eleven columns in multi-select mode and ten
/// otherwise.
class TF_PesquisaGlobal7Report : public LookupDialog {
    Q_OBJECT

public:
    /// The number of the grid's column positions: SEL, nine columns, the status column.
    static constexpr int gridColumns = 11;

    explicit TF_PesquisaGlobal7Report(Connection& connection, QWidget* parent = nullptr);

    /// Shows the rows of parametrosPesquisa.Sql modally. On OK: in multi-select mode column
    /// ResultField + 1 of the only row, or of every ticked row in result order; otherwise
    /// column ResultField of the current row, each as text. Null when the user cancels, and
    /// quietly when anything fails (a result with too many columns, a missing column), in
    /// which case the list holds what was gathered before the failure, if anything.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;
    /// The result column from 0, counted without the SEL column.
    int ResultField = 0;

    QFrame* Panel1() const { return m_panel1; }
    QFrame* pnlAtivo() const { return m_pnlAtivo; }
    QCheckBox* chkAtivos() const { return m_chkAtivos; }
    QCheckBox* chkInativos() const { return m_chkInativos; }
    QFrame* pnlMultiplasSelecao() const { return m_pnlMultiplasSelecao; }
    QToolButton* b_SelecionarTodos() const { return m_selecionarTodos; }
    QToolButton* b_DesmarcarTodos() const { return m_desmarcarTodos; }
    QToolButton* b_InverterSelecao() const { return m_inverterSelecao; }
    QTableView* cxGrid1() const { return grid(); }

    /// FormCloseQuery: closing with anything but OK resets the parameters.
    void done(int result) override;

protected:
    void B_LocalizaClick() override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Mark { All, None, Invert };

    void layOutSearchRow();
    void layOutSelectionRow();
    void setUpGrid();
    /// Open's steps up to the showing.
    void prepare();
    /// Binds the grid's column positions to the result's columns and fills the column list.
    void bindColumns();
    /// The result column of the accepted rows, appended to `values` as far as they can be read.
    void collectAccepted(QStringList& values);
    void FormShow();
    void statusBoxClicked();
    void cxGrid1DBTableView1DblClick();
    void markRows(Mark mark);
    /// The result column `index` (from 0); throws Error when there is none.
    Field& resultColumn(int index);

    QFrame* m_panel1;
    QFrame* m_pnlAtivo;
    QCheckBox* m_chkAtivos;
    QCheckBox* m_chkInativos;
    QFrame* m_pnlMultiplasSelecao;
    QToolButton* m_selecionarTodos;
    QToolButton* m_desmarcarTodos;
    QToolButton* m_inverterSelecao;

    QString m_sql;                    ///< the statement of the current opening
    bool m_multi = false;             ///< multi-select mode of the current opening
    QString m_statusColumn;           ///< the status column as the result names it; empty for none
    bool m_vAtualizandoCheck = false; ///< a status box's search is running
    bool m_showing = false;           ///< FormShow is resetting the status boxes
};

/// The module's instance, from load to LibExit (null outside that time); the module's
/// lifecycle makes and frees it.
extern TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report;

} // namespace korva
