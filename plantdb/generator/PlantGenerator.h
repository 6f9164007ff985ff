// The generator of a plant database's rows, table by table.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"

namespace korva::plantdb {

class RowSink;

/// Produces every generated table of the plant database in an order where each table comes
/// after the tables it refers to. Memory stays small at any scale: the slaughter days are
/// simulated again for each table instead of being kept.
class PlantGenerator {
public:
    explicit PlantGenerator(const GeneratorConfig& config);
    void generate(RowSink& sink) const;

private:
    void writeReferenceTables(RowSink& sink) const;
    void writeProductionTables(RowSink& sink) const;
    void writeSlaughterTables(RowSink& sink) const;

    GeneratorConfig m_config;
};

} // namespace korva::plantdb
