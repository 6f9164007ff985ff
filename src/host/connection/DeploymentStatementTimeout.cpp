// The statement time limit as the deployment configures it.
#include "host/connection/DeploymentStatementTimeout.h"

#include "platform/core/Errors.h"

#include <QtGlobal>

namespace korva {

// Trims and parses the KORVA_STATEMENT_TIMEOUT variable and hands it back as plain seconds: " 007
// " becomes "7" and blank text an empty string, while "-1" or "2.5" throws. The error quotes at
// most 40 characters of the value.
QString deploymentStatementTimeout() {
    const QString text = qEnvironmentVariable("KORVA_STATEMENT_TIMEOUT").trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 0)
        throw DatabaseError(QStringLiteral("KORVA_STATEMENT_TIMEOUT must be a whole number of "
                                           "seconds (0 for no limit), not '%1'")
                                .arg(text.left(40)));
    return QString::number(seconds);
}

} // namespace korva
