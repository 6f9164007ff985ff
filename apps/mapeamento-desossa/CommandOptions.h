// What the command line of mapeamento-desossa asks for.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "reports/mapeamento_desossa/ChamberDisplay.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korva {

/// The command line cannot be used; the message says why in one line.
class UsageError : public Error {
public:
    using Error::Error;
};

/// The options of one invocation. Unset choices take the report form's defaults.
struct CommandOptions {
    bool help = false;
    bool version = false;
    /// A page archive to show in the preview window; nothing else is then set.
    QString view;
    QString database;
    QString user;
    QString passwordFile;
    std::optional<double> company;
    std::optional<double> line;
    std::optional<double> family;
    std::optional<double> market;
    /// Slaughter-date mode on this date; with neither it nor a period, the server's date.
    std::optional<DateTime> slaughterDate;
    /// Deboning-entry mode over this period (both or neither).
    std::optional<DateTime> from;
    std::optional<DateTime> to;
    ChamberDisplay chamber = ChamberDisplay::Code;
    bool printSequestration = true;
    /// The file to write; empty when printing.
    QString output;
    /// The output device for the file: "PDF", "PNG" or "Archive"; or the table export of the
    /// rows, "XLSX" or "CSV".
    QString outputType;
    bool print = false;
    /// The printer to print on; empty for the system's default printer.
    QString printer;
    /// No progress line on standard error.
    bool quiet = false;
};

/// Reads the arguments (the program name first). Throws UsageError for an unknown option, a
/// missing or malformed value, options that exclude each other, or a start of the deboning
/// period later than its end.
CommandOptions parseCommandLine(const QStringList& arguments);

/// The text of --help.
QString commandHelp();

/// "PDF" for a .pdf file, "PNG" for .png, "Archive" for .raf, "XLSX" for .xlsx, "CSV" for .csv
/// (any letter case); empty else.
QString outputTypeForFile(const QString& fileName);

} // namespace korva
