// The module's statement files, read from the compiled-in resources.
#include "StatementCatalog.h"

#include "query/StatementFile.h"

using namespace Qt::StringLiterals;

namespace korva::test {

// Keeps the expected shape of each statement beside the functions that fetch its text, so that
// tests loop over one list and ask for any dialect. Columns stand in result order, and their
// spelling counts: "Data" in mixed case needs a quoted name in Oracle, where unquoted names turn
// to upper case. An empty list marks a command, which tests execute instead of opening.
// Q_Relatorio must stay first, because a test takes the report from the front of the list.
const std::vector<Statement>& statements() {
    // Built on the first call, whichever file makes it, so no user depends on the order in which
    // files initialize their globals. The trailing 3 and 2 are branch counts: three branches mean
    // six criteria blocks, two in each.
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

// The text comes from korva::statementText, which takes the dialect between group and name.
QString statementText(const Statement& statement, Dialect dialect) {
    return korva::statementText(statement.group, dialect, statement.name);
}

std::string folderName(Dialect dialect) {
    return dialectFolder(dialect).toStdString();
}

} // namespace korva::test
