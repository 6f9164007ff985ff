// plantdb: seeds and summarises the plant database stand-in.
#include "plantdb/tool/PlantdbCommand.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return korva::plantdb::runPlantdb(QCoreApplication::arguments(), out, err);
}
