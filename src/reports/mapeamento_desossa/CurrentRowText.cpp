// Reading the chosen item of one of the form's lists.
#include "CurrentRowText.h"

#include "platform/data/DataSet.h"

namespace korva {

QString currentRowText(DataSet& list, const QString& field) {
    if (!list.active() || list.isEmpty())
        return {};
    return list.fieldByName(field).asString();
}

} // namespace korva
