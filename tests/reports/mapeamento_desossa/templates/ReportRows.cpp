// Hand-made rows of the report's data sets for its template tests.
#include "ReportRows.h"

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

ReportValue optionalInteger(const std::optional<int>& value) {
    return value ? ReportValue::fromInteger(*value) : ReportValue();
}

ReportValue optionalFloat(const std::optional<double>& value) {
    return value ? ReportValue::fromFloat(*value) : ReportValue();
}

} // namespace

MemoryPipeline reportRows(const std::vector<Piece>& pieces) {
    MemoryPipeline rows({u"DATA_ENTRADA"_s, u"DESCRICAO"_s, u"OP"_s, u"OP_DESCRICAO"_s,
                         u"LINHA_PRODUCAO_OP"_s, u"DATA_ABATE"_s, u"SEQUENCIA_ABATE"_s, u"BANDA"_s,
                         u"CAMARA"_s, u"DESCRICAO_CAMARA"_s, u"LOTE"_s, u"NUMERO_DIA"_s, u"PESO"_s,
                         u"CLASSIFICACAO_RASTREABILIDADE"_s, u"LINHA_PRODUCAO"_s, u"SIF"_s,
                         u"USUARIO"_s, u"RESULTADO_CLASSIFICACAO"_s});
    for (const Piece& piece : pieces) {
        rows.addRow({ReportValue::fromDateTime(piece.entryDate), ReportValue::fromText(piece.kind),
                     ReportValue::fromInteger(piece.op),
                     ReportValue::fromText(u"%1 DESOSSA TURNO A"_s.arg(piece.op)),
                     ReportValue::fromText(u"(1) DESOSSA 1"_s),
                     ReportValue::fromDateTime(piece.slaughterDate),
                     optionalInteger(piece.sequence), ReportValue::fromText(u"A"_s),
                     ReportValue::fromInteger(piece.chamber),
                     ReportValue::fromText(piece.chamberDescription), ReportValue::fromInteger(7),
                     ReportValue::fromInteger(105), optionalFloat(piece.weight),
                     ReportValue::fromText(u"B"_s), ReportValue::fromText(u"(1) DESOSSA 1"_s),
                     ReportValue::fromText(u"Serviço de Inspeção Federal - 1234 - Cidade-UF"_s),
                     ReportValue::fromText(u"KORVA_DEMO"_s), ReportValue::fromText(u"OK"_s)});
    }
    return rows;
}

MemoryPipeline legendRows(const std::vector<LegendLine>& lines) {
    MemoryPipeline rows({u"DESCRICAO_DESTINO"_s, u"RESULTADO_CLASSIFICACAO"_s,
                         u"QUANTIDADE_TRASEIRO"_s, u"PESO_TRASEIRO"_s, u"QUANTIDADE_DIANTEIRO"_s,
                         u"PESO_DIANTEIRO"_s, u"QUANTIDADE_PA"_s, u"PESO_PA"_s,
                         u"QUANTIDADE_CLASSIFICACAO"_s, u"PESO_CLASSIFICACAO"_s});
    for (const LegendLine& line : lines) {
        rows.addRow(
            {ReportValue::fromText(line.destination), ReportValue::fromText(line.status),
             ReportValue::fromInteger(line.hindPieces), ReportValue::fromFloat(line.hindWeight),
             ReportValue::fromInteger(line.forePieces), ReportValue::fromFloat(line.foreWeight),
             ReportValue::fromInteger(line.tipPieces), ReportValue::fromFloat(line.tipWeight),
             ReportValue::fromInteger(line.hindPieces + line.forePieces + line.tipPieces),
             ReportValue::fromFloat(line.hindWeight + line.foreWeight + line.tipWeight)});
    }
    return rows;
}

} // namespace korva::test
