// The product's name and the version of this build, for --version and for the files it writes.
#pragma once

#include <QString>

namespace korva {

/// "Mapeamento Desossa 0.1.0": the writer that PDF files and page archives name, so a report
/// printed long ago can be traced to the build that made it.
QString productVersion();

/// The --version text of one of the product's programs, in the form help2man reads: the
/// program, the product and its version on the first line, then the Qt version the program
/// runs on (and the one it was built with, when they differ).
QString programVersionText(const QString& program);

} // namespace korva
