// What is known about one run of a report, kept with its archived pages.
#pragma once

#include "platform/core/DateTime.h"

#include <QString>

#include <utility>
#include <vector>

namespace korva {

struct RunInfo {
    QString reportName;
    /// The print job's and PDF's title.
    QString documentName;
    /// The parameters as the user chose them, as text, in the form's order.
    std::vector<std::pair<QString, QString>> parameters;
    QString database;
    QString user;
    DateTime runTime = 0.0;
    /// The program and version that wrote an archived run ("Mapeamento Desossa 0.1.0"); empty
    /// for a run made now, and for archives written before it was recorded.
    QString writtenBy;

    bool operator==(const RunInfo&) const = default;
};

/// The chosen parameters as one line, "Name: value; Name: value", a document's subject.
QString runSubject(const RunInfo& info);

} // namespace korva
