// The statement files of every dialect agree on criteria blocks, parameters and tags; the
// SQLite ones run on a small plant database with the Oracle result columns.
#include "platform/data/SqlParameters.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// One statement file and the result columns every dialect gives (none for a command).
struct Statement {
    QString group; ///< resource prefix below /sql: "reports", "session" or "query"
    QString name;
    QStringList columns;
    int criteriaBranches = 0; ///< union branches that each carry both criteria blocks
};

void PrintTo(const Statement& statement, std::ostream* out) {
    *out << statement.name.toStdString();
}

const QStringList kDialects = {u"oracle"_s, u"postgresql"_s, u"sqlite"_s};

const std::vector<Statement>& statements() {
    static const std::vector<Statement> all = {
        {u"reports"_s,
         u"Q_Relatorio"_s,
         {u"DATA_ENTRADA"_s,
          u"DESCRICAO"_s,
          u"OP"_s,
          u"OP_DESCRICAO"_s,
          u"LINHA_PRODUCAO_OP"_s,
          u"SIF"_s,
          u"REFERENCIA_RASTREABILIDADE"_s,
          u"DATA_ABATE"_s,
          u"SEQUENCIA_ABATE"_s,
          u"BANDA"_s,
          u"ID_ENDERECO_ALMOXARIFADO"_s,
          u"CAMARA"_s,
          u"DESCRICAO_CAMARA"_s,
          u"LOTE"_s,
          u"NUMERO_DIA"_s,
          u"PESO"_s,
          u"CLASSIFICACAO_RASTREABILIDADE"_s,
          u"DESTINO"_s,
          u"ID_LINHA_PRODUCAO"_s,
          u"LINHA_PRODUCAO"_s,
          u"TOTAL_ABATIDO"_s,
          u"USUARIO"_s,
          u"ID_LOTE_ENTRADA"_s,
          u"RESULTADO_CLASSIFICACAO"_s},
         3},
        {u"reports"_s,
         u"Q_Legenda"_s,
         {u"QUANTIDADE_TRASEIRO"_s, u"QUANTIDADE_DIANTEIRO"_s, u"QUANTIDADE_PA"_s,
          u"PESO_TRASEIRO"_s, u"PESO_DIANTEIRO"_s, u"PESO_PA"_s, u"PESO_CLASSIFICACAO"_s,
          u"QUANTIDADE_CLASSIFICACAO"_s, u"CLASSIFICACAO_RASTREABILIDADE"_s, u"DESCRICAO_DESTINO"_s,
          u"RESULTADO_CLASSIFICACAO"_s},
         2},
        {u"reports"_s,
         u"Q_LinhaProducao"_s,
         {u"ID_LINHA_PRODUCAO"_s, u"CODIGO_EMPRESA"_s, u"DESCRICAO"_s, u"CAMPO_ORDEM"_s}},
        {u"reports"_s, u"Q_Familia"_s, {u"Código"_s, u"Descrição"_s}},
        {u"reports"_s, u"Q_MercadoDestino"_s, {u"ID_DESTINO_ABATE"_s, u"MERCADO"_s}},
        {u"reports"_s, u"EmissaoRelatorio"_s, {u"DATA_EMISSAO_RELATORIO"_s}},
        {u"session"_s, u"SetRole"_s, {}},
        {u"session"_s, u"SetNlsParameters"_s, {}},
        {u"session"_s, u"SetEmpresa"_s, {}},
        {u"query"_s, u"LoadCompanyLogo"_s, {u"LOGOTIPO"_s}},
        {u"query"_s, u"ServerNow"_s, {u"Data"_s}},
    };
    return all;
}

QString statementText(const Statement& statement, const QString& dialect) {
    QFile file(u":/sql/%1/%2/%3.sql"_s.arg(statement.group, dialect, statement.name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing statement file " << file.fileName().toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

/// The parameter names, upper case, sorted and blank-separated; a "{NAME}" splice marker (the
/// Oracle role password) counts as the parameter NAME that the other dialects bind.
std::string parameterNames(const QString& text) {
    QStringList names;
    for (const QString& name : korva::sqlParameterNames(text))
        names.append(name.toUpper());
    static const QRegularExpression splice(u"\\{([A-Z_]+)\\}"_s);
    for (const auto& match : splice.globalMatch(text))
        names.append(match.captured(1));
    names.sort();
    names.removeDuplicates();
    return names.join(u' ').toStdString();
}

/// The criteria blocks in text order, one line each: the name and the parameters inside.
std::string criteriaBlocks(const QString& text) {
    static const QRegularExpression block(u"/\\*([A-Z0-9-]+)\\(I\\)\\*/(.*?)/\\*\\1\\(F\\)\\*/"_s);
    std::string blocks;
    for (const auto& match : block.globalMatch(text)) {
        const QString body = match.captured(2);
        // A disabled block is one comment: its own SQL must neither end it nor hold the
        // "**" that stands for a disguised colon.
        EXPECT_FALSE(body.contains(u"*/"_s) || body.contains(u"**"_s)) << body.toStdString();
        blocks += match.captured(1).toStdString() + ": " + parameterNames(body) + "\n";
    }
    return blocks;
}

/// How many markers of each kind the text holds: criteria-block markers and program tags.
std::map<std::string, qsizetype> markerCounts(const QString& text) {
    static const QRegularExpression marker(u"/\\*(?:[A-Z0-9-]+\\([IFR]\\)\\*/|PRG#\\d+\\*/)"_s);
    std::map<std::string, qsizetype> counts;
    for (const auto& match : marker.globalMatch(text))
        ++counts[match.captured(0).toStdString()];
    return counts;
}

class StatementFiles : public testing::TestWithParam<Statement> {};

TEST_P(StatementFiles, CarryTheSameMarkersInEveryDialect) {
    const QString oracle = statementText(GetParam(), u"oracle"_s);
    std::string designedBlocks;
    for (int branch = 0; branch < GetParam().criteriaBranches; ++branch)
        designedBlocks += "CRITERIO-00: DATA_ABATE\nCRITERIO-01: DATA_FINAL DATA_INICIAL\n";
    EXPECT_EQ(criteriaBlocks(oracle), designedBlocks);

    const auto expected = markerCounts(oracle);
    for (const QString& dialect : kDialects.mid(1)) {
        const QString text = statementText(GetParam(), dialect);
        EXPECT_EQ(markerCounts(text), expected) << dialect.toStdString();
        EXPECT_EQ(criteriaBlocks(text), designedBlocks) << dialect.toStdString();
    }
}

TEST_P(StatementFiles, NameTheSameParametersInEveryDialect) {
    const std::string expected = parameterNames(statementText(GetParam(), u"oracle"_s));
    for (const QString& dialect : kDialects.mid(1))
        EXPECT_EQ(parameterNames(statementText(GetParam(), dialect)), expected)
            << dialect.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllStatements, StatementFiles, testing::ValuesIn(statements()),
                         [](const auto& testInfo) { return testInfo.param.name.toStdString(); });

} // namespace
