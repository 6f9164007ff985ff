// The date check a run starts with.
#include "reports/mapeamento_desossa/ReportChoices.h"

#include <gtest/gtest.h>

namespace korva {

namespace {

// Each case gives datesAreConsistent one mode and a pair of moments and compares its answer. The
// two moments lie one second apart on the same day, so a check that compared days alone would pass
// the third case wrongly.
TEST(DatesAreConsistent, RefusesOnlyAPeriodThatEndsBeforeItStarts) {
    const DateTime noon = encodeDateTime(2024, 3, 15, 12);
    const DateTime secondLater = encodeDateTime(2024, 3, 15, 12, 0, 1);
    struct Case {
        const char* name;
        FilterMode mode;
        DateTime start;
        DateTime end;
        bool consistent;
    };
    // The last case reuses the reversed pair of the third, so only the mode turns its answer to
    // true.
    const Case cases[] = {
        {"start before end", FilterMode::DeboningEntry, noon, secondLater, true},
        {"start equal to end", FilterMode::DeboningEntry, noon, noon, true},
        {"start one second after end", FilterMode::DeboningEntry, secondLater, noon, false},
        {"slaughter-date mode checks nothing", FilterMode::SlaughterDate, secondLater, noon, true},
    };
    for (const Case& c : cases) {
        ReportChoices choices;
        choices.mode = c.mode;
        choices.deboningStart = c.start;
        choices.deboningEnd = c.end;
        EXPECT_EQ(datesAreConsistent(choices), c.consistent) << c.name;
    }
}

} // namespace

} // namespace korva
