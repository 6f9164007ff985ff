// What a page archive and a print job record about one run of the report.
#pragma once

#include "ChamberDisplay.h"
#include "ReportChoices.h"
#include "platform/reporting/page/RunInfo.h"

#include <QString>

namespace korva {

class Connection;
class MapeamentoDesossaData;

/// The run's details: the document named "Mapeamento Desossa", the choices as the form shows them
/// (line, family and market from the lists' current rows), the database without any password, the
/// database user and the time of the run.
RunInfo mapeamentoRunInfo(MapeamentoDesossaData& data, const ReportChoices& choices,
                          ChamberDisplay display, const Connection& connection);

/// A database URI fit to be shown and stored: the password of a PostgreSQL URI (as libpq reads
/// it), the PWD of an ODBC connection string and that of an Oracle-style text are removed.
QString databaseWithoutPassword(const QString& uri);

} // namespace korva
