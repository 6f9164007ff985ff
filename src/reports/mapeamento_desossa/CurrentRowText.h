// Reading the chosen item of one of the form's lists.
#pragma once

#include <QString>

namespace korva {

class DataSet;

/// The text of a field of the list's current row; empty when the list is closed or empty.
QString currentRowText(DataSet& list, const QString& field);

} // namespace korva
