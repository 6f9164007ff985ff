// Seeded plant databases on SQLite (a temporary file) and PostgreSQL (a scratch database).
#include "PlantEngines.h"

#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "plantdb/generator/GeneratorConfig.h"

#include <map>

using namespace Qt::StringLiterals;

namespace korva::plantdb::test {

namespace {

GeneratorConfig plantConfig() {
    GeneratorConfig config;
    config.weighings = plantWeighings;
    config.seed = plantSeed;
    config.endDate = plantEndDate;
    return config;
}

class SqlitePlantDatabase final : public PlantDatabase {
public:
    Dialect dialect() const override { return Dialect::SQLite; }
    void configureLogin(Connection& connection, const QString& user) const override {
        m_database.configure(connection);
        connection.setUserName(user);
    }
    void configureOwner(Connection& connection) const override {
        configureLogin(connection, u"KORVA_OWNER"_s);
    }

private:
    korva::test::PlantTestDatabase m_database{plantConfig(), plantRolePassword};
};

class PostgresPlantDatabase final : public PlantDatabase {
public:
    explicit PostgresPlantDatabase(const QString& superuserUri)
        : m_database(superuserUri, plantConfig(), plantRolePassword) {}

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    void configureLogin(Connection& connection, const QString& user) const override {
        const Login& login = loginFor(user);
        connection.setDatabase(m_database.uri());
        connection.setUserName(login.role);
        connection.setPassword(login.password);
    }
    void configureOwner(Connection& connection) const override {
        connection.setDatabase(m_database.superuserUri());
    }

private:
    struct Login {
        QString role;
        QString password;
    };

    /// A login role of this database's own that may access what `user` may: roles belong to
    /// the whole test server, which other test programs share. Made on first use, so that a
    /// database nobody logs into keeps the seeded rows only.
    const Login& loginFor(const QString& user) const {
        const QString key = user.toUpper();
        if (const auto found = m_logins.find(key); found != m_logins.end())
            return found->second;
        Login login;
        login.role = m_database.createLogin(user.toLower(), login.password);
        korva::test::runSql(
            m_database.superuserUri(),
            u"INSERT INTO korva.usuario_empresa SELECT upper('%1'), codigo_empresa"
            u" FROM korva.usuario_empresa WHERE usuario = '%2'"_s.arg(login.role, key));
        return m_logins.emplace(key, login).first->second;
    }

    mutable korva::test::PostgresPlantTestDatabase m_database;
    mutable std::map<QString, Login> m_logins;
};

} // namespace

std::vector<PlantEngine> plantEngines() {
    const PlantCalls sqliteCalls{
        u"SELECT KORVA_PKG_KORVA_GET_EMPRESA() AS V"_s,
        u"SELECT KORVA_PKG_KORVA_SET_EMPRESA(:CODE) AS V"_s,
        u"SELECT KORVA_PERMISSAO_EMPRESA(:CODE) AS V"_s,
        u"SELECT KORVA_SYSDATE() AS V FROM DUAL"_s,
        u"SELECT KORVA_SET_CLOCK(:CLOCK) AS V"_s,
        u"SELECT KORVA_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO(:LINE, :DAY) AS V"_s,
    };
    const PlantCalls postgresCalls{
        u"SELECT korva.pkg_korva_get_empresa() AS V"_s,
        u"SELECT korva.pkg_korva_set_empresa(CAST(:CODE AS numeric)) AS V"_s,
        u"SELECT korva.permissao_empresa(CAST(:CODE AS numeric)) AS V"_s,
        u"SELECT korva.sysdate() AS V FROM dual"_s,
        u"SELECT korva.set_clock(CAST(:CLOCK AS timestamp)) AS V"_s,
        u"SELECT korva_pec.pkg_ordem_compra_gado_total_abatido_rastreado("
        u"CAST(:LINE AS numeric), CAST(:DAY AS timestamp)) AS V"_s,
    };
    return {
        {"sqlite", sqliteCalls, [] { return std::make_unique<SqlitePlantDatabase>(); },
         [] { return QString(); }},
        {"postgresql", postgresCalls,
         []() -> std::unique_ptr<PlantDatabase> {
             const auto uri = korva::test::postgresSuperuserUri();
             if (!uri)
                 return nullptr;
             return std::make_unique<PostgresPlantDatabase>(*uri);
         },
         &korva::test::postgresUnavailableReason},
    };
}

} // namespace korva::plantdb::test
