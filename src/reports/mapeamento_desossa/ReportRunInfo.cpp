// What a page archive and a print job record about one run of the report.
#include "ReportRunInfo.h"

#include "CurrentRowText.h"
#include "MapeamentoDesossaData.h"
#include "platform/core/DateText.h"
#include "platform/data/Connection.h"
#include "platform/data/DriverRegistry.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korva {

// Gathers what is recorded about one run: captions paired with the chosen values, plus the
// database, its user and the time. The texts for line, family and market come from the lists'
// current rows, so those cursors must still stand on the rows chosen for the run. The database
// text passes through the password removal before it is stored.
QString databaseWithoutPassword(const QString& uri) {
    if (uri.startsWith(u"odbc:"_s, Qt::CaseInsensitive)) {
        // The separator before PWD is captured and put back while the one after it is consumed:
        // "odbc:DSN=a;PWD=x;UID=u" becomes "odbc:DSN=a;UID=u". The braced alternative comes first
        // so that a semicolon inside {…} does not end the value early.
        static const QRegularExpression password(
            u"(^odbc:|;)\\s*PWD\\s*=\\s*(\\{[^}]*\\}|[^;]*);?"_s,
            QRegularExpression::CaseInsensitiveOption);
        QString text = uri;
        return text.replace(password, u"\\1"_s);
    }
    return databaseWithoutSecrets(uri);
}

RunInfo mapeamentoRunInfo(MapeamentoDesossaData& data, const ReportChoices& choices,
                          ChamberDisplay display, const Connection& connection) {
    RunInfo info;
    // The form's caption names the document (the PDF's title, the print job) instead of the
    // templates' generic "Report"; the choices below become the PDF's subject.
    info.documentName = u"Mapeamento Desossa"_s;
    info.parameters = {
        {u"Linha Produção"_s, currentRowText(data.cds_LinhaProducao(), u"DESCRICAO"_s)},
        {u"Familia"_s, currentRowText(data.cdsFamilia(), u"Descrição"_s)},
        {u"Procedência"_s, currentRowText(data.CDS_MercadoDestino(), u"MERCADO"_s)},
    };
    // Only the filter that applied is recorded; the other mode's dates stay in the choices but
    // would mislead here.
    if (choices.mode == FilterMode::SlaughterDate)
        info.parameters.emplace_back(u"Data do Abate"_s, dateToText(choices.slaughterDate));
    else
        info.parameters.emplace_back(u"Entrada Desossa"_s, dateTimeToText(choices.deboningStart) +
                                                               u" à "_s +
                                                               dateTimeToText(choices.deboningEnd));
    info.parameters.emplace_back(u"Modo Exibição Câmara"_s,
                                 display == ChamberDisplay::Code ? u"Código"_s : u"Descrição"_s);
    info.parameters.emplace_back(u"Imprimir Carcaças contidas em Câmaras de Sequestro"_s,
                                 choices.printSequestration ? u"Sim"_s : u"Não"_s);
    info.database = databaseWithoutPassword(connection.database());
    info.user = connection.userName();
    info.runTime = now();
    return info;
}

} // namespace korva
