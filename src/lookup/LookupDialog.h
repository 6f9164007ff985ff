// What the two lookup dialogs share: the tool-bar strip, the search controls, the menus and
// their shortcuts, the grid over the result, and the search's statement rewrite.
#pragma once

#include "SearchCondition.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace korva {

class Connection;
class DataSetModel;

/// A modal search dialog over the rows of one statement run on `connection`, which must
/// outlive the dialog. The tool bar holds "&OK", "&Cancela", "&Localizar" and the hidden
/// "&Tabela"; PopupMenu1 (form and grid) carries F3, Enter and Esc, PopupMenu2 (search text)
/// Enter, and the search text's own menu wins while it has the focus. Each dialog lays the
/// search controls out itself and supplies its search (B_LocalizaClick).
class LookupDialog : public QDialog {
    Q_OBJECT

public:
    ~LookupDialog() override;

    QFrame* Panel_ToolBar() const { return m_panelToolBar; }
    QWidget* ToolBar2() const { return m_toolBar; }
    QToolButton* B_OK() const { return m_ok; }
    QToolButton* B_Cancela() const { return m_cancela; }
    QToolButton* B_Localiza() const { return m_localiza; }
    QToolButton* B_Tabela() const { return m_tabela; }
    QMenu* PopupMenu1() const { return m_popupMenu1; }
    QAction* Pesquisar1() const { return m_pesquisar1; }
    QAction* OK1() const { return m_ok1; }
    QAction* Cancela1() const { return m_cancela1; }
    QMenu* PopupMenu2() const { return m_popupMenu2; }
    QAction* Localizar1() const { return m_localizar1; }
    QComboBox* ComboBox1() const { return m_comboBox1; }
    QComboBox* ComboBox2() const { return m_comboBox2; }
    QLineEdit* Word_Search() const { return m_wordSearch; }
    QRadioButton* RadioMaiuscula() const { return m_radioMaiuscula; }
    QRadioButton* RadioMinuscula() const { return m_radioMinuscula; }
    QRadioButton* RadioIdentico() const { return m_radioIdentico; }

    /// The statement as it stands, one entry per line.
    const QStringList& statement() const { return m_query.sql(); }
    /// 1 when the last opening showed the search row (the search text takes the focus at
    /// show), 0 otherwise.
    int Tag() const { return m_tag; }

protected:
    LookupDialog(Connection& connection, const QString& gridName, QWidget* parent);

    /// The search of the dialog, run by B_Localiza, Pesquisar1 and Localizar1.
    virtual void B_LocalizaClick() = 0;

    QTableView* grid() const { return m_grid; }
    DataSetModel& model() const { return *m_model; }
    DataSet& cdsMain() { return m_cdsMain; }
    Connection& connection() const { return m_connection; }
    /// The form's rows: the tool-bar strip first, then the grid.
    QVBoxLayout* formLayout() const { return m_formLayout; }
    void setTag(int tag) { m_tag = tag; }

    /// Closes the result and sets the statement.
    void setStatement(const QStringList& lines);
    /// `lines` with their WHERE block replaced by the condition the search controls give,
    /// `trailing` appended, set as the statement with the search value bound.
    void setSearchStatement(QStringList lines, const QStringList& trailing = {});
    /// Opens the result and moves to its first row. Throws DatabaseError.
    void openResult();
    void closeResult();
    /// Closes and opens the result under the hourglass cursor. Throws DatabaseError.
    void reopenResult();
    /// A search's outcome: one row accepts it (clicks B_OK); two or more move to the first
    /// and end the handler silently (SilentAbort); none leaves the dialog open.
    void acceptSingleMatch();
    /// Fills ComboBox1 with the result's column names, each with its ColumnKind as data.
    void fillColumnList();
    /// Selects entry `index` of `list`, or the first entry when there is no such entry.
    static void selectEntry(QComboBox* list, int index);
    /// Makes `row` the grid's current row and the result's current row.
    void selectRow(int row);

private:
    void buildToolBar();
    void buildMenus();
    void buildSearchControls();
    void buildGrid(const QString& name);
    LetterCase letterCase() const;
    void Localizar1Click();

    Connection& m_connection;
    Query m_query;
    DataSet m_cdsMain;
    DataSetModel* m_model;
    int m_tag = 0;

    QVBoxLayout* m_formLayout;
    QFrame* m_panelToolBar = nullptr;
    QWidget* m_toolBar = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancela = nullptr;
    QToolButton* m_localiza = nullptr;
    QToolButton* m_tabela = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QAction* m_pesquisar1 = nullptr;
    QAction* m_ok1 = nullptr;
    QAction* m_cancela1 = nullptr;
    QMenu* m_popupMenu2 = nullptr;
    QAction* m_localizar1 = nullptr;
    QComboBox* m_comboBox1 = nullptr;
    QComboBox* m_comboBox2 = nullptr;
    QLineEdit* m_wordSearch = nullptr;
    QRadioButton* m_radioMaiuscula = nullptr;
    QRadioButton* m_radioMinuscula = nullptr;
    QRadioButton* m_radioIdentico = nullptr;
    QTableView* m_grid = nullptr;
};

} // namespace korva
