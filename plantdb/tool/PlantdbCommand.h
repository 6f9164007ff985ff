// The plantdb command line: seed a plant database or summarise one.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace korva::plantdb {

/// Runs one plantdb command; arguments[0] is the program name. Results go to `out`, a
/// one-line error to `err`. Returns the exit status: 0 done, 1 failed, 2 bad usage.
int runPlantdb(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace korva::plantdb
