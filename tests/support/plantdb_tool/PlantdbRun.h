// The plantdb command line run in-process, as the tool's tests drive it.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::test {

/// What one run of the tool gave.
struct PlantdbRun {
    int status;
    QString out;
    QString err;
};

/// Runs "plantdb ARGUMENTS..." and collects its exit status and both outputs.
PlantdbRun runPlantdb(const QStringList& arguments);

} // namespace korva::test
