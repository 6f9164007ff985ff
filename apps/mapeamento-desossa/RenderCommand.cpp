// One invocation of mapeamento-desossa: the session, the choices, the run and the output.
#include "RenderCommand.h"

#include "CommandProgress.h"
#include "host/connection/ModuleConnection.h"
#include "host/connection/ModuleSessionHook.h"
#include "platform/core/Errors.h"
#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/devices/PngDevice.h"
#include "platform/reporting/devices/print/PrinterDevice.h"
#include "platform/reporting/engine/PrintReport.h"
#include "platform/reporting/export/TableExport.h"
#include "query/ServerNow.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaReport.h"
#include "reports/mapeamento_desossa/ReportRunInfo.h"
#include "reports/mapeamento_desossa/ReportTable.h"
#include "session/TGlobal_Library.h"

#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Carries one run from parsed options to a finished output. renderReport settles the destination,
// opens the session, has choicesFor turn the options into report choices, prepares the report and
// then either exports a table or prints pages to a device. The current rows of the three lists are
// shared state: choose moves them and choicesFor reads the keys from them, so the lists must be
// open and positioned first. A line, family, market or printer that is not found ends the run with
// a UsageError.
QString keyText(double key) {
    // Fifteen significant digits keep a long key whole: 1234567 stays "1234567", where six digits
    // would give "1.23457e+06".
    return QLocale::c().toString(key, 'g', 15);
}

/// Moves a list to the row whose field holds `key`, or to its first row without one.
void choose(DataSet& list, const QString& field, const std::optional<double>& key,
            const QString& what) {
    if (!key) {
        list.first();
        return;
    }
    // A successful locate leaves the list on the found row, which choicesFor relies on when it
    // reads the keys.
    if (!list.locate(field, *key))
        throw UsageError(u"there is no %1 %2 to choose from"_s.arg(what, keyText(*key)));
}

std::unique_ptr<OutputDevice> printerDevice(const QString& printerName) {
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    // A missing default printer and an unknown name both come back as a null info, so one test
    // covers both and only the message differs.
    if (info.isNull())
        throw UsageError(printerName.isEmpty()
                             ? u"there is no default printer: name one after --print"_s
                             : u"there is no printer named \"%1\""_s.arg(printerName));
    return std::make_unique<PrinterDevice>(std::make_unique<QPrinter>(info));
}

} // namespace

ReportChoices choicesFor(const CommandOptions& options, MapeamentoDesossaData& data,
                         Connection& connection) {
    data.openLists();
    DataSet& lines = data.cds_LinhaProducao();
    // Checked only when no line was asked for; with a line named, choose reports the missing key
    // instead.
    if (!options.line && lines.isEmpty())
        throw UsageError(u"the database lists no production line this user may report on"_s);
    choose(lines, u"ID_LINHA_PRODUCAO"_s, options.line, u"production line"_s);
    choose(data.cdsFamilia(), u"Código"_s, options.family, u"family"_s);
    choose(data.CDS_MercadoDestino(), u"ID_DESTINO_ABATE"_s, options.market, u"market"_s);

    ReportChoices choices;
    // The company comes from the same row as the line key, so the two stay a matching pair.
    choices.lineKey = lines.fieldByName(u"ID_LINHA_PRODUCAO"_s).asFloat();
    choices.lineCompany = lines.fieldByName(u"CODIGO_EMPRESA"_s).asFloat();
    choices.familyKey = data.cdsFamilia().fieldByName(u"Código"_s).asFloat();
    choices.marketKey = data.CDS_MercadoDestino().fieldByName(u"ID_DESTINO_ABATE"_s).asFloat();
    choices.printSequestration = options.printSequestration;
    // A start date selects the deboning period and takes precedence over a slaughter date. The end
    // date is read without a test, so options that carry `from` must carry `to` as well.
    if (options.from) {
        choices.mode = FilterMode::DeboningEntry;
        choices.deboningStart = *options.from;
        choices.deboningEnd = *options.to;
    } else {
        choices.mode = FilterMode::SlaughterDate;
        // The form's slaughter-date edit keeps only the date of the server's clock.
        choices.slaughterDate = dateOf(options.slaughterDate.value_or(ServerNow(connection)));
    }
    return choices;
}

RenderResult renderReport(const CommandOptions& options, const QString& password,
                          CommandProgress& progress) {
    // The output first: a printer that does not exist is known before any query runs.
    RenderResult result;
    std::unique_ptr<OutputDevice> device;
    // Printing wins over the file name: with a printer requested, an output name of a table kind
    // still goes to the printer.
    const bool table = !tableKindForFile(options.output).isEmpty() && !options.print;
    if (table) {
        result.destination = options.output;
    } else if (options.print) {
        device = printerDevice(options.printer);
        result.destination = options.printer.isEmpty() ? u"the default printer"_s
                                                       : u"printer %1"_s.arg(options.printer);
    } else {
        device = DeviceRegistry::standard().create(options.outputType, {options.output, 150});
        // This PngDevice serves only to name the file of page 1; it takes the same arguments as
        // the device created above so that the names agree.
        result.destination = options.outputType == u"PNG"_s
                                 ? PngDevice(options.output, 150).fileFor(1)
                                 : options.output;
    }

    // A table export has no device, so there is nothing to wrap and no page is counted.
    if (device)
        device = progress.watch(std::move(device));

    // `connection` refers to a member of `library`, so `library` is declared before `data` and
    // `report` and is destroyed after them.
    TGlobal_Library library(std::make_unique<ModuleSessionHook>());
    Connection& connection = library.DBXConnection;
    // Set before the session opens, so that statements run while opening it are watched too.
    connection.statementControl().setWatcher(&progress);
    openModuleConnection(connection, {options.database, options.user, password,
                                      options.company ? keyText(*options.company) : QString()});

    MapeamentoDesossaData data(connection);
    const ReportChoices choices = choicesFor(options, data, connection);
    MapeamentoDesossaReport report(data, connection);

    // Pages read the rows once, in order, so they are streamed; an export keeps them.
    ReportInstance& output = report.prepareRun(choices, options.chamber,
                                               table ? ReportRows::Kept : ReportRows::Streamed);
    DataSet& rows = data.cds_Relatorio();
    progress.countRowsOf(rows);
    const RunInfo run = mapeamentoRunInfo(data, choices, options.chamber, connection);
    if (table) {
        result.rows = rows.recordCount();
        exportMapeamento(data, choices, options.chamber, run, options.output);
    } else {
        // `device` was assigned above, because a run that is not a table export takes one of the
        // other two branches.
        result.pages = printReport(output, *device, run);
        // Past its last row, a streamed data set's row number is the rows it read.
        result.rows = rows.recNo();
    }
    return result;
}

} // namespace korva
