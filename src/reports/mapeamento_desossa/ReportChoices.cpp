// What the user chose on the report form, as the data steps of a run read it.
#include "ReportChoices.h"

namespace korva {

bool datesAreConsistent(const ReportChoices& choices) {
    return choices.mode != FilterMode::DeboningEntry ||
           choices.deboningStart <= choices.deboningEnd;
}

} // namespace korva
