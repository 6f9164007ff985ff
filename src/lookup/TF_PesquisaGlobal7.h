// The lookup dialog: any SELECT statement in a grid, filtered by one column and re-sorted by
// a click on a title, returning one column of the accepted row.
#pragma once

#include "LookupDialog.h"
#include "pgStyle.h"

#include <QVariant>

class QFrame;

namespace korva {

/// The module keeps one, F_PesquisaGlobal7, from load to unload; callers open it with Open.
/// The search text, the case choice and the state of B_Localiza carry over between openings.
class TF_PesquisaGlobal7 : public LookupDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7(Connection& connection, QWidget* parent = nullptr);

    /// Shows the rows of `sql` modally and returns column `resultField` (from 1, counted over
    /// every column of the result, a hidden ROWID column included) of the accepted row, or a
    /// null QVariant when the user cancels. `defaultField` (from 1, ROWID counted) and
    /// `defaultOperator` (from 1, in searchComparisons() order) choose the initial column and
    /// comparison; a non-blank `orderField` is the initial sort column. Throws DatabaseError
    /// when the statement cannot be opened, Error (in Portuguese, for the error
    /// box) when `resultField` is not a column of it.
    QVariant Open(const QString& sql, int resultField, int defaultField = 1,
                  int defaultOperator = 3, pgStyle style = pgWordSearch,
                  const QString& orderField = {});

    QFrame* Panel1() const { return m_panel1; }
    QTableView* DBGrid1() const { return grid(); }

protected:
    void B_LocalizaClick() override;
    void showEvent(QShowEvent* event) override;

private:
    void layOutSearchRow();
    /// Sorts by the column under a clicked title, keeping the search condition.
    void DBGrid1TitleClick(int column);
    /// Reopens the result and hides its ROWID column.
    void reopen();
    void cdsMainAfterOpen();

    QFrame* m_panel1;
};

/// The module's instance, from load to LibExit (null outside that time); the module's
/// lifecycle makes and frees it.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

} // namespace korva
