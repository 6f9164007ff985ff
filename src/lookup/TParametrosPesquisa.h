// What a caller hands the multi-select lookup dialog before opening it.
#pragma once

#include "pgStyle.h"

#include <QString>

namespace korva {

/// The member initializers are the values after a reset; the dialog resets its parameters
/// after every opening, whatever its outcome.
struct TParametrosPesquisa {
    QString Sql;         ///< the caller's SELECT statement
    int ResultField = 1; ///< kept for callers; the dialog reads its own ResultField
    /// Initial entry of the column list, from 1, counted without the SEL and status columns.
    int DefaultField = 2;
    /// Initial comparison, from 1, in the order of searchComparisons() (3 is "Contendo").
    int DefaultOperator = 3;
    /// The status column (1 active, 0 inactive); empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; ///< kept for callers; the dialog always shows the search row
    bool utilizaMultiplasSelecao = false; ///< rows are ticked in the SEL column
};

} // namespace korva
