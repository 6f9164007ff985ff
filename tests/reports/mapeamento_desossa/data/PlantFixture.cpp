// Small hand-made plant databases for the report's data tests, on every engine available.
#include "PlantFixture.h"

#include "PostgresScratchDatabase.h"
#include "plantdb/generator/SchemaScript.h"
#include "plantdb/postgresql/PgConnection.h"
#include "plantdb/postgresql/PostgresPlantSchema.h"
#include "plantdb/runtime/PlantSession.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// The base rows. Weights name the weighings (101 is weighing 901), so a list of weights
/// shows which rows a run kept and in which order.
///
/// Company 1 is the session's; the user may access companies 1 and 2. Line 10 "DESOSSA B" of
/// company 1 holds the production tables of every weighing but 904 (line 11). On slaughter
/// date 2024-03-14 (lots 1 and 2): 901 is a hind quarter of record 1 (internal market, chamber
/// of kind N), quartered in entry lot 700 on side B although the weighing says A; 902 a fore
/// quarter of record 2 (European market, sequestration chamber); 903 and 904 ponta de agulha
/// pieces of record 3 (no chamber) from two families of reference 2; 907 a piece of record 3
/// whose family has reference 4; 906 a hind quarter of entry lot 701, weighed by piece, with no
/// slaughter record; 908 belongs to record 5 of company 2. 905 is a hind quarter of record 4,
/// slaughtered on 2024-03-13 and deboned on the 16th. Deboning runs 08:00 to 14:00 on the 15th.
const QStringList kBaseRows = {
    u"INSERT INTO KORVA.DUAL (DUMMY) VALUES ('X')"_s,
    u"INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF) VALUES"
    " (1, 'FRIGORIFICO UM', '1001', 'CUIABA', 'MT'), (2, 'FRIGORIFICO DOIS', '2002', 'GOIANIA', "
    "'GO'),"
    " (3, 'FRIGORIFICO TRES', '3003', 'MARABA', 'PA'), (4, 'FRIGORIFICO QUATRO', NULL, NULL, NULL),"
    " (5, 'FRIGORIFICO CINCO', NULL, NULL, NULL)"_s,
    u"INSERT INTO KORVA_PEC.PARAMETROS (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES"
    " (1, 1), (2, 0), (3, NULL), (5, 2)"_s,
    u"INSERT INTO KORVA_MAT.CAMARA (ID_CAMARA, CODIGO_EMPRESA, NUMERO_CAMARA, DESCRICAO, "
    u"TIPO_CAMARA)"
    " VALUES (1, 1, 5, 'CAMARA CINCO', 'N'), (2, 1, 9, 'SEQUESTRO NOVE', 'S')"_s,
    u"INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_EMPRESA,"
    " ID_CAMARA, DESCRICAO) VALUES (1, 1, 1, 'RUA 1'), (2, 1, 2, 'RUA 2'), (3, 1, NULL, 'DOCA')"_s,
    u"INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, SIF,"
    " LOCAL_PRODUCAO, ATIVA, TIPO_PROCESSO) VALUES (10, 1, 'DESOSSA B', NULL, NULL, 1, 'M'),"
    " (11, 1, 'DESOSSA A', '1111', 'UNIDADE NORTE', 1, 'M'),"
    " (12, 1, 'DESOSSA INATIVA', NULL, NULL, 0, 'M'), (13, 1, 'ABATE', NULL, NULL, 1, 'A'),"
    " (20, 2, 'ALFA DOIS', NULL, NULL, 1, 'M'), (30, 3, 'SEM ACESSO', NULL, NULL, 1, 'M')"_s,
    u"INSERT INTO KORVA_PCP.FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, CODIGO_EMPRESA, DESCRICAO,"
    " REFERENCIA_RASTREABILIDADE) VALUES (1, 101, 1, 'TRASEIRO', 1),"
    " (2, 102, 1, 'PONTA DE AGULHA', 2), (3, 103, 1, 'DIANTEIRO', 3),"
    " (4, 104, 2, 'PONTA ESPECIAL', 2), (5, 105, 1, 'MIUDOS', 4)"_s,
    u"INSERT INTO KORVA_PCP.TABELA_PCP (ID_TABELA_PCP, ID_LINHA_PRODUCAO, ID_FAMILIA, DESCRICAO,"
    " DATA_PRODUCAO) VALUES (500, 10, 1, 'TRASEIRO B', '2024-03-15 00:00:00'),"
    " (501, 10, 2, 'PONTA B', '2024-03-15 00:00:00'),"
    " (502, 10, 3, 'DIANTEIRO B', '2024-03-15 00:00:00'),"
    " (503, 11, 4, 'PONTA ESPECIAL A', '2024-03-15 00:00:00'),"
    " (504, 10, 5, 'MIUDOS B', '2024-03-15 00:00:00')"_s,
    u"INSERT INTO KORVA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, DATA, TURNO) VALUES"
    " (600, 500, '2024-03-15 00:00:00', 1), (601, 501, '2024-03-15 00:00:00', 1),"
    " (602, 502, '2024-03-15 00:00:00', 1), (603, 503, '2024-03-15 00:00:00', 1),"
    " (604, 504, '2024-03-15 00:00:00', 1)"_s,
    u"INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO,"
    " CLASSIFICACAO_RASTREABILIDADE, TIPO_DESTINO, MERCADO_INTERNO) VALUES"
    " (1, 'M.I.', 'MERCADO INTERNO', 'MI', 'P', 1), (2, 'UE', 'UNIAO EUROPEIA', 'UE', 'P', 0),"
    " (3, 'CHN', 'CHINA', 'CN', 'E', 1)"_s,
    u"INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA,"
    " ID_DESTINO_ABATE, QUANTIDADE_ANIMAIS) VALUES (1, 1, '2024-03-14 00:00:00', 1, 1, 2),"
    " (2, 1, '2024-03-14 00:00:00', 2, 2, 1), (3, 1, '2024-03-13 00:00:00', 1, 1, 1),"
    " (4, 2, '2024-03-14 00:00:00', 1, 1, 1)"_s,
    u"INSERT INTO KORVA_PEC.DIA (ID_DIA, CODIGO_EMPRESA, DATA_ABATE, NUMERO_DIA) VALUES"
    " (1, 1, '2024-03-14 00:00:00', 7)"_s,
    u"INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, DATA_PESAGEM, PESO_BANDA_A,"
    " PESO_BANDA_B) VALUES (1, '2024-03-14 00:00:00', 120, 121), (2, '2024-03-14 00:00:00', 120, "
    "121),"
    " (3, '2024-03-14 00:00:00', 120, 121), (4, '2024-03-13 00:00:00', 120, 121),"
    " (5, '2024-03-14 00:00:00', 120, 121)"_s,
    u"INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, DATA_ABATE,"
    " SEQUENCIA_ABATE, ID_LOTE_ABATE, ID_CARCACA_PESAGEM, ID_DIA, NUMERO_BRINCO,"
    " ID_ENDERECO_ALMOXARIFADO, RESULTADO_CLASSIFICACAO) VALUES"
    " (1, 1, '2024-03-14 00:00:00', 1, 1, 1, 1, NULL, 1, 'A'),"
    " (2, 1, '2024-03-14 00:00:00', 2, 2, 2, NULL, 555, 2, 'B'),"
    " (3, 1, '2024-03-14 00:00:00', 3, 1, 3, NULL, NULL, 3, 'A'),"
    " (4, 1, '2024-03-13 00:00:00', 1, 3, 4, NULL, NULL, 1, 'A'),"
    " (5, 2, '2024-03-14 00:00:00', 1, 4, 5, NULL, NULL, NULL, 'A')"_s,
    u"INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, DATA_ENTRADA,"
    " DATA_ABATE, ID_ENDERECO_ALMOXARIFADO) VALUES"
    " (700, 1, '2024-03-15 00:00:00', '2024-03-14 00:00:00', 1),"
    " (701, 1, '2024-03-15 00:00:00', '2024-03-14 00:00:00', 3),"
    " (702, 1, '2024-03-16 00:00:00', '2024-03-13 00:00:00', 1)"_s,
    u"INSERT INTO KORVA_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, BANDA,"
    " FORMA_PESAGEM) VALUES (800, 700, 1, 2, 'C'), (801, 701, NULL, 1, 'P')"_s,
    u"INSERT INTO KORVA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, "
    u"ID_LOTE_ENTRADA,"
    " ID_REGISTRO_ABATE, BANDA, PESO, DATA_MOVIMENTO) VALUES"
    " (901, 600, 700, 1, 1, 101, '2024-03-15 08:00:00'),"
    " (902, 602, 700, 2, 2, 102, '2024-03-15 09:00:00'),"
    " (903, 601, 700, 3, 1, 103, '2024-03-15 10:00:00'),"
    " (904, 603, 700, 3, 2, 104, '2024-03-15 11:00:00'),"
    " (905, 600, 702, 4, 1, 105, '2024-03-16 07:00:00'),"
    " (906, 600, 701, NULL, NULL, 106, '2024-03-15 12:00:00'),"
    " (907, 604, 700, 3, 1, 107, '2024-03-15 13:00:00'),"
    " (908, 600, 700, 5, 1, 108, '2024-03-15 14:00:00')"_s,
};

/// The fixture's sessions: the plant's functions on SQLite, and company 1 as the session's.
class FixtureSessionHook final : public SessionHook {
public:
    void sessionOpened(Connection& connection) override {
        plantdb::preparePlantSession(connection);
        const bool sqlite = connection.dialect() == Dialect::SQLite;
        if (sqlite) {
            // A throw-away file: no waiting for the disk after each fixture statement.
            for (const char* schema :
                 {"main", "KORVA", "KORVA_PEC", "KORVA_PCP", "KORVA_MAT", "KORVA_FIS"}) {
                Query pragma(connection);
                pragma.setText(u"PRAGMA %1.synchronous = OFF"_s.arg(QLatin1StringView(schema)));
                pragma.execSql();
            }
        }
        Query company(connection);
        company.setText(sqlite ? u"SELECT KORVA_PKG_KORVA_SET_EMPRESA(1)"_s
                               : u"SELECT korva.pkg_korva_set_empresa(1)"_s);
        company.execSql();
    }
};

/// A plant database file made from plantdb's SQLite schema script.
class SqlitePlantFixture final : public PlantFixtureDatabase {
public:
    SqlitePlantFixture() {
        if (!m_folder.isValid())
            throw std::runtime_error("cannot make a temporary folder");
        const QString path = m_folder.filePath(u"plant.db"_s);
        QFile file(path); // an empty file is an empty SQLite database
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot create the fixture database");
        file.close();
        {
            const sqlite::DatabaseHandle db =
                plantdb::openSqlite(path, plantdb::OpenMode::ReadWrite);
            const plantdb::SchemaScript script =
                plantdb::schemaScript(plantdb::SchemaDialect::Sqlite);
            plantdb::execSqlite(db.get(),
                                u"BEGIN;"_s + script.tables + script.indexes + u"COMMIT;"_s);
        }
        m_connection.setDatabase(u"sqlite:"_s + path);
        m_connection.setUserName(u"KORVA_TESTE"_s);
        m_connection.setSessionHook(std::make_unique<FixtureSessionHook>());
    }

    QString accessUser() const override { return m_connection.userName(); }

private:
    QTemporaryDir m_folder;
};

/// A scratch database on the test server with plantdb's PostgreSQL schema and functions; the
/// report connects as the server's superuser, who reads the tables without the role.
class PostgresPlantFixture final : public PlantFixtureDatabase {
public:
    /// Reached through libpq, or through the ODBC driver and psqlODBC.
    PostgresPlantFixture(const QString& superuserUri, bool throughOdbc)
        : m_database(superuserUri) {
        const QString uri = m_database.superuserUriOfDatabase();
        const plantdb::PostgresPlantScripts& scripts = plantdb::postgresPlantScripts();
        plantdb::PgConnection admin(uri);
        admin.run(scripts.role);
        admin.run(u"BEGIN;"_s + scripts.tables + scripts.functions + scripts.indexes +
                  u"COMMIT;"_s);
        m_accessUser = QString::fromUtf8(admin.value(u"SELECT upper(session_user::text)"_s));
        m_connection.setDatabase(uri);
        if (throughOdbc)
            connectThroughOdbc(m_connection, uri);
        m_connection.setSessionHook(std::make_unique<FixtureSessionHook>());
    }
    /// The scratch database is dropped once nobody is connected to it.
    ~PostgresPlantFixture() override { m_connection.close(); }

    QString accessUser() const override { return m_accessUser; }

private:
    PostgresScratchDatabase m_database;
    QString m_accessUser;
};

QString cellText(const Field& field) {
    if (field.isNull())
        return u"-"_s;
    if (field.dataType() == DataType::DateTimeStamp ||
        field.dataType() == DataType::DriverDateTime) {
        const QDateTime value = toQDateTime(field.asDateTime());
        return value.time() == QTime(0, 0) ? value.date().toString(Qt::ISODate)
                                           : value.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    return field.value().toString();
}

std::unique_ptr<PlantFixtureDatabase> makePostgresFixture(bool throughOdbc) {
    const auto uri = postgresSuperuserUri();
    if (!uri)
        return nullptr;
    return std::make_unique<PostgresPlantFixture>(*uri, throughOdbc);
}

} // namespace

void PlantFixtureDatabase::exec(const QString& sql) {
    Query query(m_connection);
    query.setText(sql);
    query.execSql();
}

void PlantFixtureDatabase::insertBaseRows() {
    for (const QString& row : kBaseRows)
        exec(row);
    Query access(m_connection);
    access.setText(u"INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA)"
                   " VALUES (:USUARIO, 1), (:USUARIO, 2)"_s);
    access.paramByName(u"USUARIO"_s).setAsString(accessUser());
    access.execSql();
}

std::vector<PlantFixtureTarget> plantFixtureTargets() {
    return {
        {"sqlite", [] { return std::make_unique<SqlitePlantFixture>(); }, [] { return QString(); }},
        {"postgresql", [] { return makePostgresFixture(false); }, &postgresUnavailableReason},
        {"odbc_postgresql", [] { return makePostgresFixture(true); }, &postgresUnavailableReason},
    };
}

void PlantFixtureTest::SetUp() {
    database = GetParam().make();
    if (!database)
        GTEST_SKIP() << GetParam().name
                     << " is not available here: " << GetParam().unavailableReason().toStdString();
    database->insertBaseRows();
}

QStringList rowTexts(DataSet& dataSet, const QStringList& columns) {
    QStringList rows;
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QStringList cells;
        for (const QString& column : columns)
            cells.append(cellText(dataSet.fieldByName(column)));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

} // namespace korva::test
