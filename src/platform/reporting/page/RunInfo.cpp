// What is known about one run of a report, kept with its archived pages.
#include "RunInfo.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva {

QString runSubject(const RunInfo& info) {
    QStringList parts;
    for (const auto& [name, value] : info.parameters)
        parts.append(name + u": "_s + value);
    return parts.join(u"; "_s);
}

} // namespace korva
