// Seeded databases: deterministic, consistent, and holding every case the report tells apart.
#include "SeededDatabase.h"
#include "plantdb/sqlite/SqliteInspection.h"
#include "plantdb/sqlite/SqliteSeeder.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace korva::plantdb;
using namespace korva::plantdb::test;

namespace {

// The settings are kept apart from the digest because they hold the password's salted hash, which
// is not part of the content that the seed determines.
const QStringList settingsTable = {u"KORVA.CONFIGURACAO"_s};

// Builds a separate database for every call, so equal digests mean that two independent runs of
// the seeder agreed. Callers give each database its own file name within the folder.
QByteArray seededDigest(const QTemporaryDir& folder, const QString& name,
                        const GeneratorConfig& config) {
    const QString path = folder.filePath(name);
    seedSqliteDatabase(path, config, testRolePassword);
    return sqliteContentDigest(path, settingsTable);
}

TEST(PlantGenerator, SameSeedGivesTheSameContent) {
    QTemporaryDir folder;
    // The values are the number of weighings, the seed and the last day of the data, in that
    // order.
    const GeneratorConfig config{2500, 42, QDate(2024, 3, 15)};
    const QByteArray first = seededDigest(folder, u"a.db"_s, config);
    EXPECT_EQ(seededDigest(folder, u"b.db"_s, config), first);
    // This check changes only the seed and the next only the end date, so each is shown to
    // influence the content by itself.
    EXPECT_NE(seededDigest(folder, u"c.db"_s, {2500, 43, QDate(2024, 3, 15)}), first);
    EXPECT_NE(seededDigest(folder, u"d.db"_s, {2500, 42, QDate(2024, 3, 16)}), first);
    // Pinned: a change of this digest means seeded data changed on this machine or differs
    // from the machine that recorded it (for example an order that depends on hashing).
    EXPECT_EQ(seededDigest(folder, u"e.db"_s, {300, 1, QDate(2024, 1, 31)}).toStdString(),
              "9d4a97c2baf425baf72823e3369cbb1fa459598d7dc9d466e2736513d150f953");
}

TEST(PlantGenerator, HoldsExactlyTheAskedNumberOfWeighings) {
    QTemporaryDir folder;
    // The sizes include the empty database, a single weighing and numbers that are not round. A
    // generator that filled up whole days or batches would overshoot at 7 or 12001.
    for (const qint64 scale : {0, 1, 7, 1000, 12001}) {
        const QString path = folder.filePath(u"plant-%1.db"_s.arg(scale));
        seedSqliteDatabase(path, {scale, 3, QDate(2024, 3, 15)}, testRolePassword);
        const auto db = openPlantConnection(path);
        // The scale counts rows of PESAGEM_DESOSSA only; the sizes of the other tables are not
        // checked here.
        EXPECT_EQ(queryValue(db.get(), u"SELECT COUNT(*) FROM KORVA_PEC.PESAGEM_DESOSSA"_s),
                  QVariant(qlonglong{scale}))
            << "scale " << scale;
    }
}

TEST(PlantGenerator, RowsAreConsistent) {
    const auto db = openPlantConnection(seededDatabasePath());
    EXPECT_EQ(queryValue(db.get(), u"SELECT COUNT(*) FROM pragma_foreign_key_check"_s),
              QVariant(0LL));
    EXPECT_EQ(queryValue(db.get(), u"PRAGMA integrity_check"_s), QVariant(u"ok"_s));
    // Takes the tables from the database itself, so a table added to the schema fails here until
    // the seeder fills it.
    for (const auto& [table, count] : sqliteRowCounts(seededDatabasePath()))
        EXPECT_GT(count, 0) << table.toStdString();
}

/// One fact about the seeded data, as a query giving 1 when it holds.
struct DataCase {
    const char* name;
    // Has to give a single value. Comparisons in SQLite yield 1 or 0, so a whole condition can be
    // selected directly.
    const char* sql;
};

// GoogleTest finds this function through the parameter's type, so it stays in the same namespace
// as DataCase. Without it a failure would show the bytes of the struct instead of the case's name.
void PrintTo(const DataCase& c, std::ostream* out) {
    *out << c.name;
}

class SeededData : public ::testing::TestWithParam<DataCase> {};

// A null result fails as well as a 0. That matters for conditions such as SUM(...) = 0: over no
// rows SUM is null, so an empty table cannot pass by accident.
TEST_P(SeededData, Holds) {
    const auto db = openPlantConnection(seededDatabasePath());
    EXPECT_EQ(queryValue(db.get(), QString::fromUtf8(GetParam().sql)), QVariant(1LL))
        << GetParam().sql;
}

// Weighings seen through the joins of the report's quartered and unquartered branches.
#define WEIGHING_ROWS                                                                              \
    " FROM KORVA_PEC.PESAGEM_DESOSSA PD JOIN KORVA_PEC.REGISTRO_ABATE R"                           \
    " ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE"                                               \
    " LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA"                                                \
    " ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO"                                 \
    " LEFT JOIN KORVA_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA"

// SUM over a comparison counts the rows where it holds, and rows where it is null are left out. So
// SUM(CA.TIPO_CAMARA <> 'S') skips pieces without a chamber, which need counts of their own. In
// the case of lots weighed by piece, <> between two conditions is 1 when just one of them holds,
// so a sum of 0 means that both always agree. WEIGHING_ROWS is a macro of string literals so that
// the compiler can join it to the text before it.
const DataCase dataCases[] = {
    {"three companies, the demo user may access two",
     "SELECT (SELECT COUNT(*) FROM KORVA_FIS.EMPRESA) = 3 AND (SELECT COUNT(*) FROM"
     " KORVA.USUARIO_EMPRESA WHERE USUARIO = 'KORVA_DEMO') = 2"},
    {"lines: active deboning, inactive and of another process type",
     "SELECT SUM(ATIVA = 1 AND TIPO_PROCESSO = 'M') > 1 AND SUM(ATIVA = 0) > 0"
     " AND SUM(TIPO_PROCESSO <> 'M') > 0 FROM KORVA_PCP.LINHA_PRODUCAO"},
    {"line texts: own inspection number and site, neither, or only the number",
     "SELECT SUM(SIF IS NOT NULL AND LOCAL_PRODUCAO IS NOT NULL) > 0 AND SUM(SIF IS NULL AND"
     " LOCAL_PRODUCAO IS NULL) > 0 AND SUM(SIF IS NOT NULL AND LOCAL_PRODUCAO IS NULL) > 0"
     " FROM KORVA_PCP.LINHA_PRODUCAO WHERE ATIVA = 1 AND TIPO_PROCESSO = 'M'"},
    {"weighed families of traceability references 1, 2, 3 and another",
     "SELECT COUNT(DISTINCT F.REFERENCIA_RASTREABILIDADE) = 4 FROM KORVA_PEC.PESAGEM_DESOSSA PD"
     " JOIN KORVA_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
     " JOIN KORVA_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP"
     " JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA"},
    {"two families share a traceability reference",
     "SELECT COUNT(*) > COUNT(DISTINCT REFERENCIA_RASTREABILIDADE) FROM KORVA_PCP.FAMILIA"
     " WHERE CODIGO_EMPRESA = 1"},
    {"exactly one internal-market destination of type P",
     "SELECT COUNT(*) = 1 FROM KORVA_PEC.DESTINO_ABATE WHERE TIPO_DESTINO = 'P'"
     " AND MERCADO_INTERNO = 1"},
    {"slaughter lots go to several destinations",
     "SELECT COUNT(DISTINCT ID_DESTINO_ABATE) > 3 FROM KORVA_PEC.LOTE_ABATE"},
    {"pieces in sequestration chambers, other chambers, addresses without a chamber and no "
     "address",
     "SELECT SUM(CA.TIPO_CAMARA = 'S') > 0 AND SUM(CA.TIPO_CAMARA <> 'S') > 0"
     " AND SUM(EA.ID_ENDERECO_ALMOXARIFADO IS NOT NULL AND EA.ID_CAMARA IS NULL) > 0"
     " AND SUM(R.ID_ENDERECO_ALMOXARIFADO IS NULL) > 0" WEIGHING_ROWS},
    {"carcasses with a day number and carcasses with only an ear tag",
     "SELECT SUM(ID_DIA IS NOT NULL) > 0 AND SUM(ID_DIA IS NULL AND NUMERO_BRINCO IS NOT NULL)"
     " > 0 FROM KORVA_PEC.REGISTRO_ABATE"},
    {"several classification results",
     "SELECT COUNT(DISTINCT RESULTADO_CLASSIFICACAO) > 1 FROM KORVA_PEC.REGISTRO_ABATE"},
    {"quartered and unquartered weighings, the quartering of the same side",
     "SELECT SUM(Q.ID_QUARTEIO IS NOT NULL) > 0 AND SUM(Q.ID_QUARTEIO IS NULL) > 0"
     " AND SUM(Q.BANDA <> PD.BANDA) = 0 FROM KORVA_PEC.PESAGEM_DESOSSA PD"
     " LEFT JOIN KORVA_PCP.QUARTEIO Q ON Q.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE"
     " AND Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA WHERE PD.ID_REGISTRO_ABATE IS NOT NULL"},
    {"weighings without a slaughter record are exactly those of lots weighed by piece",
     "SELECT SUM(PD.ID_REGISTRO_ABATE IS NULL) > 0 AND SUM((PD.ID_REGISTRO_ABATE IS NULL) <>"
     " EXISTS (SELECT 1 FROM KORVA_PCP.QUARTEIO Q WHERE Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA"
     " AND Q.FORMA_PESAGEM = 'P')) = 0 FROM KORVA_PEC.PESAGEM_DESOSSA PD"},
    {"lots weighed by piece have one quartering record and a storage address",
     "SELECT COUNT(*) > 0 AND SUM(N <> 1) = 0 AND SUM(ADDRESS IS NULL) = 0 FROM (SELECT"
     " COUNT(*) N, MAX(LE.ID_ENDERECO_ALMOXARIFADO) ADDRESS FROM KORVA_PCP.QUARTEIO Q JOIN"
     " KORVA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA"
     " WHERE Q.FORMA_PESAGEM = 'P' GROUP BY Q.ID_LOTE_ENTRADA)"},
    {"pieces weighed by piece never weigh alike within their lot",
     "SELECT COUNT(*) = COUNT(DISTINCT ID_LOTE_ENTRADA || '/' || PESO)"
     " FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ID_REGISTRO_ABATE IS NULL"},
    {"several production tables and orders on every deboning day, over several days",
     "SELECT COUNT(*) >= 5 AND MIN(TABLES) > 1 AND MIN(ORDERS) > TABLES FROM (SELECT"
     " COUNT(DISTINCT OP.ID_TABELA_PCP) TABLES, COUNT(DISTINCT OP.ID_ORDEM_PRODUCAO) ORDERS"
     " FROM KORVA_PEC.PESAGEM_DESOSSA PD JOIN KORVA_PCP.ORDEM_PRODUCAO OP"
     " ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO GROUP BY OP.DATA)"},
    {"weighings fall on their order's day",
     "SELECT SUM(SUBSTR(PD.DATA_MOVIMENTO, 1, 10) <> SUBSTR(OP.DATA, 1, 10)) = 0"
     " FROM KORVA_PEC.PESAGEM_DESOSSA PD JOIN KORVA_PCP.ORDEM_PRODUCAO OP"
     " ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"},
    {"some carcasses are deboned the day after slaughter",
     "SELECT SUM(SUBSTR(PD.DATA_MOVIMENTO, 1, 10) > SUBSTR(R.DATA_ABATE, 1, 10)) > 0"
     " AND SUM(SUBSTR(PD.DATA_MOVIMENTO, 1, 10) = SUBSTR(R.DATA_ABATE, 1, 10)) > 0" WEIGHING_ROWS},
    {"the end date is the last slaughter and the last deboning day",
     "SELECT (SELECT MAX(DATA_ABATE) FROM KORVA_PEC.REGISTRO_ABATE) = '2024-03-15 00:00:00'"
     " AND (SELECT MAX(DATA_MOVIMENTO) FROM KORVA_PEC.PESAGEM_DESOSSA) LIKE '2024-03-15 %'"},
    {"sides weigh 100 to 150 kg, pieces 10 to 95 kg",
     "SELECT (SELECT MIN(MIN(PESO_BANDA_A, PESO_BANDA_B)) >= 100 AND MAX(MAX(PESO_BANDA_A,"
     " PESO_BANDA_B)) <= 150 FROM KORVA_PEC.CARCACA_PESAGEM) AND (SELECT MIN(PESO) >= 10"
     " AND MAX(PESO) <= 95 FROM KORVA_PEC.PESAGEM_DESOSSA)"},
    {"the emission date is printed for one company: 1, 0 and null",
     "SELECT SUM(DATA_EMISSAO_RELATORIO = 1) = 1 AND SUM(DATA_EMISSAO_RELATORIO = 0) = 1 AND"
     " SUM(DATA_EMISSAO_RELATORIO IS NULL) = 1 FROM KORVA_PEC.PARAMETROS"},
    {"dates are stored as text with the time",
     "SELECT SUM(DATA_MOVIMENTO NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]"
     " [0-9][0-9]:[0-9][0-9]:[0-9][0-9]') = 0 FROM KORVA_PEC.PESAGEM_DESOSSA"},
};

// The cases are numbered by their position in the array, so inserting one in the middle shifts the
// numbers of those after it. PrintTo() adds the name to the output.
INSTANTIATE_TEST_SUITE_P(PlantGenerator, SeededData, ::testing::ValuesIn(dataCases));

TEST(PlantGenerator, LogosAreWindowsBitmapsForTwoCompanies) {
    const auto db = openPlantConnection(seededDatabasePath());
    // Companies 1 and 2 have a logo; the third is checked at the end for having none.
    for (const int company : {1, 2}) {
        const QByteArray logo = queryValue(db.get(),
                                           u"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"
                                           u" WHERE CODIGO_EMPRESA = ?1"_s,
                                           {company})
                                    .toByteArray();
        // A Windows bitmap file starts with the letters BM. The check stops the test because
        // reading pixels makes no sense without a proper image.
        ASSERT_TRUE(logo.startsWith("BM")) << "company " << company;
        // The format is named explicitly, so data in another image format is not accepted in its
        // place.
        const QImage image = QImage::fromData(logo, "BMP");
        ASSERT_FALSE(image.isNull()) << "company " << company;
        // White initials on the company's colour.
        EXPECT_NE(image.pixel(0, 0), qRgb(255, 255, 255));
        // The corner pixel was just checked to be background, so a white pixel found elsewhere
        // must belong to the initials. Both loop conditions test the flag, which ends the search
        // at the first hit.
        bool hasInk = false;
        for (int y = 0; y < image.height() && !hasInk; ++y) {
            for (int x = 0; x < image.width() && !hasInk; ++x)
                hasInk = image.pixel(x, y) == qRgb(255, 255, 255);
        }
        EXPECT_TRUE(hasInk) << "company " << company;
    }
    // A company without a logo holds null, which arrives as an invalid QVariant and not as an
    // empty byte array.
    EXPECT_FALSE(
        queryValue(db.get(), u"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3"_s)
            .isValid());
}

// The report's one-day filters must stay index searches at any size; a period of deboning
// dates must also narrow the weighings of each order, the way the planner joins them.
TEST(PlantGenerator, DayFiltersOfTheReportUseAnIndex) {
    const auto db = openPlantConnection(seededDatabasePath());
    struct Filter {
        const char* sql;
        // The part of SQLite's plan text that lists, in brackets, the columns the search narrows
        // by. BETWEEN appears there as a pair of > and < terms, and each bound value as a question
        // mark.
        const char* search;
    };
    // An index can narrow by equal columns first and by a range on the column after them. With an
    // index on DATA_MOVIMENTO alone, the second filter would show only the date in the brackets
    // and fail; it needs ID_ORDEM_PRODUCAO and then the date in one index. The same holds for
    // ID_LOTE_ENTRADA.
    const Filter filters[] = {
        {"SELECT * FROM KORVA_PEC.PESAGEM_DESOSSA WHERE DATA_MOVIMENTO BETWEEN ?1 AND ?2",
         "(DATA_MOVIMENTO>? AND DATA_MOVIMENTO<?)"},
        {"SELECT * FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ID_ORDEM_PRODUCAO = ?1"
         " AND DATA_MOVIMENTO BETWEEN ?2 AND ?3",
         "(ID_ORDEM_PRODUCAO=? AND DATA_MOVIMENTO>? AND DATA_MOVIMENTO<?)"},
        {"SELECT * FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ID_LOTE_ENTRADA = ?1"
         " AND DATA_MOVIMENTO BETWEEN ?2 AND ?3",
         "(ID_LOTE_ENTRADA=? AND DATA_MOVIMENTO>? AND DATA_MOVIMENTO<?)"},
        {"SELECT * FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ID_REGISTRO_ABATE = ?1",
         "(ID_REGISTRO_ABATE=?)"},
        {"SELECT * FROM KORVA_PEC.REGISTRO_ABATE WHERE CODIGO_EMPRESA = ?1 AND DATA_ABATE = ?2",
         "(CODIGO_EMPRESA=? AND DATA_ABATE=?)"},
        {"SELECT * FROM KORVA_PCP.LOTE_ENTRADA WHERE DATA_ABATE = ?1", "(DATA_ABATE=?)"},
        {"SELECT * FROM KORVA_PCP.QUARTEIO WHERE ID_REGISTRO_ABATE = ?1 AND ID_LOTE_ENTRADA = ?2",
         "(ID_REGISTRO_ABATE=? AND ID_LOTE_ENTRADA=?)"},
    };
    for (const Filter& filter : filters) {
        sqlite3_stmt* raw = nullptr;
        // EXPLAIN QUERY PLAN describes the search without running the statement, so the parameters
        // can stay unbound.
        const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + filter.sql;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), explain.constData(), -1, &raw, nullptr), SQLITE_OK);
        // Finalizes the statement at the end of each round, also when a later check fails.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw,
                                                                              sqlite3_finalize);
        std::string plan;
        // Each row of the plan is one step, with its description in column 3. The steps are joined
        // into one text, which also serves as the failure message.
        while (sqlite3_step(raw) == SQLITE_ROW)
            plan += reinterpret_cast<const char*>(sqlite3_column_text(raw, 3)) + std::string("; ");
        // Rules out a plain table scan, and also a search by INTEGER PRIMARY KEY, whose
        // description does not contain the word INDEX.
        EXPECT_NE(plan.find(std::string("INDEX")), std::string::npos) << filter.sql << ": " << plan;
        // The word INDEX alone is not enough, because a scan that reads a whole index mentions it
        // too. Only a search lists its columns in brackets.
        EXPECT_NE(plan.find(filter.search), std::string::npos) << filter.sql << ": " << plan;
    }
}

} // namespace
