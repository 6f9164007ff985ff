// Switching the criteria blocks of a query.
#include "SwitchCriteriaBlocks.h"

#include "CriteriaBlocks.h"
#include "platform/data/Query.h"

namespace korva {

void SwitchCriteriaBlocks(Query& query, const QStringList& names, bool enable) {
    // text(): the lines joined by CR LF with one after the last, as the block switch expects.
    query.setText(switchCriteriaBlocks(query.text(), names, enable));
}

} // namespace korva
