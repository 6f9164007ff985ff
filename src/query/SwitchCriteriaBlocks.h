// Switching the criteria blocks of a query.
#pragma once

#include <QStringList>

namespace korva {

class Query;

/// Turns the query's criteria blocks of each name on or off (see switchCriteriaBlocks) and
/// sets the text back, also when nothing changed, so that the parameter list follows it: a
/// parameter that stands only inside blocks turned off is no longer one. Switch first, then
/// bind.
void SwitchCriteriaBlocks(Query& query, const QStringList& names, bool enable);

} // namespace korva
