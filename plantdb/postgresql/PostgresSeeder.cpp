/*
 * Runs the seeding over one connection, from the role script through schema, rows and indexes to
 * the final commit.
 */
#include "plantdb/postgresql/PostgresSeeder.h"

#include "plantdb/generator/DeploymentSettingsRows.h"
#include "plantdb/generator/PlantGenerator.h"
#include "plantdb/postgresql/PgConnection.h"
#include "plantdb/postgresql/PostgresPlantSchema.h"
#include "plantdb/postgresql/PostgresRowWriter.h"

using namespace Qt::StringLiterals;

namespace korva::plantdb {

void seedPostgresDatabase(const QString& uri, const GeneratorConfig& config,
                          const QString& rolePassword) {
    const PostgresPlantScripts& scripts = postgresPlantScripts();
    PgConnection connection(uri);
    connection.run(scripts.role);
    connection.run(u"BEGIN"_s);
    dropPostgresPlantSchemas(connection);
    connection.run(scripts.tables);
    connection.run(scripts.functions);
    // The generator and the settings share this writer, so the tables either of them begins reach
    // ANALYZE below.
    PostgresRowWriter writer(connection);
    PlantGenerator(config).generate(writer);
    writeDeploymentSettings(writer, rolePassword);
    // Building the indexes after the load costs less than updating them for every row.
    connection.run(scripts.indexes);
    connection.run(u"ANALYZE "_s + writer.tables().join(u", "_s));
    connection.run(u"COMMIT"_s);
}

} // namespace korva::plantdb
