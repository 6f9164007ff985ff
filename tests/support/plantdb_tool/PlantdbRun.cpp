// The plantdb command line run in-process, as the tool's tests drive it.
#include "PlantdbRun.h"

#include "plantdb/tool/PlantdbCommand.h"

#include <QTextStream>

namespace korva::test {

PlantdbRun runPlantdb(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = plantdb::runPlantdb(QStringList{QStringLiteral("plantdb")} + arguments,
                                           outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace korva::test
