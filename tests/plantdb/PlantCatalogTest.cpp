// The schema holds every table and column the module's statements name, with declared types
// that the session's type rules turn into what the report expects.
#include "SeededDatabase.h"
#include "plantdb/sqlite/SqliteCatalog.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva::plantdb;

namespace {

/// What a column must read as: I whole number of up to 8 digits (an integer), W a wider
/// whole number, F a number with decimals (a double), D a date, T text, B bytes.
struct NamedColumn {
    // Plain Latin-1 literals, which the test below reads through QLatin1StringView. The schema is
    // part of the lookup, so a column found only under the same table name in another schema does
    // not count.
    const char* schema;
    const char* table;
    const char* column;
    // Compared with the letter kindOf() derives from the declared type, so it has to be one of the
    // letters that function returns.
    char kind;
};

// Every column the report, legend, lookup, session and helper statements name.
const NamedColumn namedColumns[] = {
    {"KORVA_FIS", "EMPRESA", "CODIGO_EMPRESA", 'I'},
    {"KORVA_FIS", "EMPRESA", "SIF", 'T'},
    {"KORVA_FIS", "EMPRESA", "CIDADE", 'T'},
    {"KORVA_FIS", "EMPRESA", "UF", 'T'},
    {"KORVA_FIS", "EMPRESA", "LOGOTIPO", 'B'},
    {"KORVA_PEC", "PARAMETROS", "CODIGO_EMPRESA", 'I'},
    {"KORVA_PEC", "PARAMETROS", "DATA_EMISSAO_RELATORIO", 'I'},
    {"KORVA_PCP", "FAMILIA", "ID_FAMILIA", 'I'},
    {"KORVA_PCP", "FAMILIA", "CODIGO_FAMILIA", 'I'},
    {"KORVA_PCP", "FAMILIA", "DESCRICAO", 'T'},
    {"KORVA_PCP", "FAMILIA", "REFERENCIA_RASTREABILIDADE", 'I'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "ID_LINHA_PRODUCAO", 'I'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "CODIGO_EMPRESA", 'I'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "DESCRICAO", 'T'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "SIF", 'T'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "LOCAL_PRODUCAO", 'T'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "ATIVA", 'I'},
    {"KORVA_PCP", "LINHA_PRODUCAO", "TIPO_PROCESSO", 'T'},
    {"KORVA_PCP", "TABELA_PCP", "ID_TABELA_PCP", 'I'},
    {"KORVA_PCP", "TABELA_PCP", "DESCRICAO", 'T'},
    {"KORVA_PCP", "TABELA_PCP", "ID_LINHA_PRODUCAO", 'I'},
    {"KORVA_PCP", "TABELA_PCP", "ID_FAMILIA", 'I'},
    {"KORVA_PCP", "ORDEM_PRODUCAO", "ID_ORDEM_PRODUCAO", 'I'},
    {"KORVA_PCP", "ORDEM_PRODUCAO", "ID_TABELA_PCP", 'I'},
    {"KORVA_PCP", "ORDEM_PRODUCAO", "DATA", 'D'},
    {"KORVA_PCP", "QUARTEIO", "ID_REGISTRO_ABATE", 'I'},
    {"KORVA_PCP", "QUARTEIO", "ID_LOTE_ENTRADA", 'I'},
    {"KORVA_PCP", "QUARTEIO", "BANDA", 'I'},
    {"KORVA_PCP", "QUARTEIO", "FORMA_PESAGEM", 'T'},
    {"KORVA_PCP", "LOTE_ENTRADA", "ID_LOTE_ENTRADA", 'I'},
    {"KORVA_PCP", "LOTE_ENTRADA", "DATA_ABATE", 'D'},
    {"KORVA_PCP", "LOTE_ENTRADA", "ID_ENDERECO_ALMOXARIFADO", 'I'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO", 'I'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "ID_REGISTRO_ABATE", 'I'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "ID_LOTE_ENTRADA", 'I'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "BANDA", 'I'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "PESO", 'F'},
    {"KORVA_PEC", "PESAGEM_DESOSSA", "DATA_MOVIMENTO", 'D'},
    {"KORVA_PEC", "REGISTRO_ABATE", "ID_REGISTRO_ABATE", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "CODIGO_EMPRESA", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "DATA_ABATE", 'D'},
    {"KORVA_PEC", "REGISTRO_ABATE", "SEQUENCIA_ABATE", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "ID_ENDERECO_ALMOXARIFADO", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "ID_DIA", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "NUMERO_BRINCO", 'W'},
    {"KORVA_PEC", "REGISTRO_ABATE", "ID_LOTE_ABATE", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "ID_CARCACA_PESAGEM", 'I'},
    {"KORVA_PEC", "REGISTRO_ABATE", "RESULTADO_CLASSIFICACAO", 'T'},
    {"KORVA_PEC", "DIA", "ID_DIA", 'I'},
    {"KORVA_PEC", "DIA", "NUMERO_DIA", 'I'},
    {"KORVA_PEC", "LOTE_ABATE", "ID_LOTE_ABATE", 'I'},
    {"KORVA_PEC", "LOTE_ABATE", "SEQUENCIA", 'I'},
    {"KORVA_PEC", "LOTE_ABATE", "ID_DESTINO_ABATE", 'I'},
    {"KORVA_PEC", "CARCACA_PESAGEM", "ID_CARCACA_PESAGEM", 'I'},
    {"KORVA_PEC", "DESTINO_ABATE", "ID_DESTINO_ABATE", 'I'},
    {"KORVA_PEC", "DESTINO_ABATE", "SIGLA", 'T'},
    {"KORVA_PEC", "DESTINO_ABATE", "DESCRICAO", 'T'},
    {"KORVA_PEC", "DESTINO_ABATE", "CLASSIFICACAO_RASTREABILIDADE", 'T'},
    {"KORVA_PEC", "DESTINO_ABATE", "TIPO_DESTINO", 'T'},
    {"KORVA_PEC", "DESTINO_ABATE", "MERCADO_INTERNO", 'I'},
    {"KORVA_MAT", "ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO", 'I'},
    {"KORVA_MAT", "ENDERECO_ALMOXARIFADO", "ID_CAMARA", 'I'},
    {"KORVA_MAT", "CAMARA", "ID_CAMARA", 'I'},
    {"KORVA_MAT", "CAMARA", "NUMERO_CAMARA", 'I'},
    {"KORVA_MAT", "CAMARA", "DESCRICAO", 'T'},
    {"KORVA_MAT", "CAMARA", "TIPO_CAMARA", 'T'},
};

/// The kind a declared type gives, by the letters above; '?' for anything else.
char kindOf(const QString& declaredType) {
    // Anchored at both ends and with both numbers required: NUMBER(8,0) matches, while a bare
    // NUMBER or a NUMBER(8) without a scale falls through to '?'. Static, so the pattern is
    // compiled once for all columns.
    static const QRegularExpression number(u"^NUMBER\\((\\d+),(\\d+)\\)$"_s);
    if (const auto match = number.match(declaredType); match.hasMatch()) {
        // The scale decides before the precision: NUMBER(8,3) is 'F' although its precision would
        // fit 'I'.
        if (match.captured(2).toInt() > 0)
            return 'F';
        // With a scale of 0 the precision picks the integer kind: NUMBER(8,0) gives 'I',
        // NUMBER(9,0) gives 'W'.
        return match.captured(1).toInt() <= 8 ? 'I' : 'W';
    }
    if (declaredType == u"DATE")
        return 'D';
    // Only the prefix is checked, so the length of a text column is not verified: VARCHAR2(2) and
    // VARCHAR2(60) both give 'T'.
    if (declaredType.startsWith(u"VARCHAR2("))
        return 'T';
    // The '?' result lets the tests below report an unexpected type by the column's name.
    return declaredType == u"BLOB" ? 'B' : '?';
}

// Works from the list to the catalog, so a catalog column missing from namedColumns passes
// unnoticed. When a statement starts to name another column, add it to the list by hand.
TEST(PlantCatalog, HoldsEveryColumnTheStatementsName) {
    const PlantCatalog catalog = readSqliteCatalog();
    for (const NamedColumn& named : namedColumns) {
        // Built only to tell in a failure message which entry was being checked.
        const QString name =
            u"%1.%2.%3"_s.arg(QLatin1StringView(named.schema), QLatin1StringView(named.table),
                              QLatin1StringView(named.column));
        const CatalogTable* table =
            catalog.table(QLatin1StringView(named.schema), QLatin1StringView(named.table));
        // A missing table or column ends the test at once, because the lines after it dereference
        // the pointer. A wrong type below is only an EXPECT, so one run lists all the mismatches
        // up to that point.
        ASSERT_NE(table, nullptr) << name.toStdString();
        const CatalogColumn* column = table->column(QLatin1StringView(named.column));
        ASSERT_NE(column, nullptr) << name.toStdString();
        EXPECT_EQ(kindOf(column->declaredType), named.kind)
            << name.toStdString() << " " << column->declaredType.toStdString();
    }
    // Checked apart from the list because only its presence matters here: statements written for
    // Oracle select from DUAL when they need no real table.
    EXPECT_NE(catalog.table(u"KORVA"_s, u"DUAL"_s), nullptr);
}

// Works from the catalog itself, so a newly added table is covered without an edit here.
TEST(PlantCatalog, EveryTableHasAPrimaryKeyAndATypeForEachColumn) {
    // The loop binds a member of the temporary catalog, which keeps the whole temporary alive
    // until the loop ends.
    for (const CatalogTable& table : readSqliteCatalog().tables) {
        EXPECT_FALSE(table.schema.isEmpty()) << table.name.toStdString();
        // A position above 0 marks a column of the primary key. One such column is enough, so
        // composite keys pass as well.
        const bool keyed = std::any_of(table.columns.begin(), table.columns.end(),
                                       [](const auto& c) { return c.primaryKeyPosition > 0; });
        // DUAL is excused by its name alone, whatever its schema.
        EXPECT_TRUE(keyed || table.name == u"DUAL") << table.name.toStdString();
        for (const CatalogColumn& column : table.columns) {
            // Asks only that the declared type is one kindOf() recognises. Whether it is the right
            // one is checked for the listed columns in the test above.
            EXPECT_NE(kindOf(column.declaredType), '?')
                << table.name.toStdString() << "." << column.name.toStdString();
        }
    }
}

TEST(PlantCatalog, JoinsOfTheReportFollowForeignKeys) {
    struct Join {
        const char* table;
        const char* column;
        const char* parent;
    };
    const Join joins[] = {
        {"PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO", "ORDEM_PRODUCAO"},
        {"PESAGEM_DESOSSA", "ID_REGISTRO_ABATE", "REGISTRO_ABATE"},
        {"PESAGEM_DESOSSA", "ID_LOTE_ENTRADA", "LOTE_ENTRADA"},
        {"ORDEM_PRODUCAO", "ID_TABELA_PCP", "TABELA_PCP"},
        {"TABELA_PCP", "ID_LINHA_PRODUCAO", "LINHA_PRODUCAO"},
        {"TABELA_PCP", "ID_FAMILIA", "FAMILIA"},
        {"LINHA_PRODUCAO", "CODIGO_EMPRESA", "EMPRESA"},
        {"REGISTRO_ABATE", "CODIGO_EMPRESA", "EMPRESA"},
        {"REGISTRO_ABATE", "ID_LOTE_ABATE", "LOTE_ABATE"},
        {"REGISTRO_ABATE", "ID_CARCACA_PESAGEM", "CARCACA_PESAGEM"},
        {"REGISTRO_ABATE", "ID_DIA", "DIA"},
        {"REGISTRO_ABATE", "ID_ENDERECO_ALMOXARIFADO", "ENDERECO_ALMOXARIFADO"},
        {"LOTE_ABATE", "ID_DESTINO_ABATE", "DESTINO_ABATE"},
        {"ENDERECO_ALMOXARIFADO", "ID_CAMARA", "CAMARA"},
        {"QUARTEIO", "ID_REGISTRO_ABATE", "REGISTRO_ABATE"},
        {"QUARTEIO", "ID_LOTE_ENTRADA", "LOTE_ENTRADA"},
        {"LOTE_ENTRADA", "ID_ENDERECO_ALMOXARIFADO", "ENDERECO_ALMOXARIFADO"},
        {"PARAMETROS", "CODIGO_EMPRESA", "EMPRESA"},
    };
    // Asks an open database rather than the catalog, so the foreign keys are those SQLite itself
    // reports.
    const auto db = test::openPlantConnection(test::seededDatabasePath());
    for (const Join& join : joins) {
        EXPECT_EQ(
            test::queryValue(db.get(),
                             u"SELECT COUNT(*) FROM pragma_foreign_key_list(?1)"
                             u" WHERE \"from\" = ?2 AND \"table\" = ?3"_s,
                             {QString::fromLatin1(join.table), QString::fromLatin1(join.column),
                              QString::fromLatin1(join.parent)}),
            QVariant(1LL))
            << join.table << "." << join.column;
    }
}

} // namespace
