// What the user chose on the report form, as the data steps of a run read it.
#pragma once

#include "platform/core/DateTime.h"

namespace korva {

/// Which date filter a run applies: one slaughter date ("Data do Abate") or a period of
/// deboning movements ("Entrada Desossa").
enum class FilterMode { SlaughterDate, DeboningEntry };

/// The form's choices, read from its controls and the current rows of its lists. Keys are
/// floating-point numbers as the lists hold them; 0 for the family or market means all.
struct ReportChoices {
    FilterMode mode = FilterMode::SlaughterDate;
    DateTime slaughterDate = 0.0; ///< only the date counts
    DateTime deboningStart = 0.0;
    DateTime deboningEnd = 0.0;
    double lineKey = 0.0;           ///< ID_LINHA_PRODUCAO of the chosen line
    double lineCompany = 0.0;       ///< CODIGO_EMPRESA of the chosen line's row
    double familyKey = 0.0;         ///< "Código" of the chosen family's row
    double marketKey = 0.0;         ///< ID_DESTINO_ABATE of the chosen market's row
    bool printSequestration = true; ///< print pieces kept in sequestration chambers
};

/// The date check that comes before any data step: in deboning-entry mode the start may not
/// be later than the end (equal passes); slaughter-date mode has nothing to check.
bool datesAreConsistent(const ReportChoices& choices);

} // namespace korva
