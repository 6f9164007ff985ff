/*
 * Feeds a RowSink with the plant's rows, one table at a time: fixed reference data first, then
 * production tables and orders, then the slaughter and deboning rows. The first group copies the
 * records of ReferenceData; the other two walk a ProductionPlan made from the configuration. Rows
 * are linked by ids that are computed or simulated again in each pass, so the passes over the plan
 * must visit days, lines and companies in the same order. TableScope pairs the begin and end calls
 * on the sink.
 */
#include "plantdb/generator/PlantGenerator.h"

#include "plantdb/generator/BitmapLogo.h"
#include "plantdb/generator/ReferenceData.h"
#include "plantdb/generator/RowSink.h"
#include "plantdb/generator/SlaughterUnit.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

// Empty text in the reference records means "not given" and is stored as null, so a reader can
// tell it by a null test.
FieldValue textOrNull(const QString& text) {
    return text.isEmpty() ? FieldValue{} : FieldValue{text};
}

// Key 0 stands for "no reference". Address 7, for example, has chamber 0 and gets a null
// ID_CAMARA. A real row must therefore not have the id 0.
FieldValue keyOrNull(qint64 key) {
    return key == 0 ? FieldValue{} : FieldValue{key};
}

// Gives midnight of a day counted from 1970-01-01; columns that need the time of day build a
// Timestamp from seconds instead.
FieldValue day(qint64 dayNumber) {
    return Timestamp{dayNumber * secondsPerDay};
}

// Weights stay whole hundredths until this point. Dividing by 100.0 rather than 100 keeps the
// fraction: 12345 gives 123.45.
FieldValue weight(int cents) {
    return cents / 100.0;
}

/// Begins a table on construction and ends it on destruction.
class TableScope {
public:
    // The sink is held by reference and must outlive the scope. The column order given here is the
    // order in which row() has to receive its values.
    TableScope(RowSink& sink, const QString& schema, const QString& name,
               const QStringList& columns)
        : m_sink(sink) {
        m_sink.beginTable({schema, name, columns});
    }
    ~TableScope() { m_sink.endTable(); }
    // A copy would end the same table a second time.
    TableScope(const TableScope&) = delete;
    TableScope& operator=(const TableScope&) = delete;

    // Values are matched to columns by position alone, so a change to a column list needs the same
    // change in its row calls.
    void row(std::initializer_list<FieldValue> values) { m_sink.writeRow(values); }

private:
    RowSink& m_sink;
};

// Translates a company code into its position in companies(), which is what familyId() expects. An
// unknown code gives -1, and familyId() would turn that into ids of 0 or less; the companies named
// in lines() are all present.
int companyIndexOf(int code) {
    const auto all = companies();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

PlantGenerator::PlantGenerator(const GeneratorConfig& config)
    : m_config(config) {}

void PlantGenerator::generate(RowSink& sink) const {
    // The order follows the references: production tables name lines and families, and the
    // slaughter group names addresses, destinations and production orders.
    writeReferenceTables(sink);
    writeProductionTables(sink);
    writeSlaughterTables(sink);
}

void PlantGenerator::writeReferenceTables(RowSink& sink) const {
    {
        // The braces around each table matter: the scope's destructor ends one table before the
        // next constructor begins another.
        TableScope table(sink, u"KORVA_FIS"_s, u"EMPRESA"_s,
                         {u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s, u"SIF"_s, u"CIDADE"_s, u"UF"_s,
                          u"LOGOTIPO"_s});
        for (const CompanyRecord& c : companies()) {
            // A company without initials gets a null logo rather than a plain coloured bitmap. The
            // third company is such a case.
            const FieldValue logo = c.logoInitials.isEmpty()
                                        ? FieldValue{}
                                        : FieldValue{bitmapLogo(c.logoInitials, c.logoColour)};
            table.row({qint64{c.code}, c.name, c.sif, c.city, c.state, logo});
        }
    }
    {
        TableScope table(sink, u"KORVA"_s, u"USUARIO_EMPRESA"_s,
                         {u"USUARIO"_s, u"CODIGO_EMPRESA"_s});
        for (const UserAccessRecord& access : userAccess())
            table.row({access.user, qint64{access.company}});
    }
    {
        TableScope table(sink, u"KORVA"_s, u"DUAL"_s, {u"DUMMY"_s});
        table.row({u"X"_s});
    }
    {
        TableScope table(sink, u"KORVA_PEC"_s, u"PARAMETROS"_s,
                         {u"CODIGO_EMPRESA"_s, u"DATA_EMISSAO_RELATORIO"_s});
        for (const CompanyRecord& c : companies()) {
            // The flag has three states: a negative value becomes null, while 0 and 1 are stored
            // as they are. The three companies cover one state each.
            table.row({qint64{c.code}, c.emissionDateFlag < 0
                                           ? FieldValue{}
                                           : FieldValue{qint64{c.emissionDateFlag}}});
        }
    }
    {
        TableScope table(sink, u"KORVA_MAT"_s, u"CAMARA"_s,
                         {u"ID_CAMARA"_s, u"CODIGO_EMPRESA"_s, u"NUMERO_CAMARA"_s, u"DESCRICAO"_s,
                          u"TIPO_CAMARA"_s});
        for (const ChamberRecord& c : chambers())
            table.row({qint64{c.id}, qint64{c.company}, qint64{c.number}, c.description, c.type});
    }
    {
        TableScope table(
            sink, u"KORVA_MAT"_s, u"ENDERECO_ALMOXARIFADO"_s,
            {u"ID_ENDERECO_ALMOXARIFADO"_s, u"CODIGO_EMPRESA"_s, u"ID_CAMARA"_s, u"DESCRICAO"_s});
        for (const AddressRecord& a : addresses())
            table.row({qint64{a.id}, qint64{a.company}, keyOrNull(a.chamber), a.description});
    }
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"LINHA_PRODUCAO"_s,
                         {u"ID_LINHA_PRODUCAO"_s, u"CODIGO_EMPRESA"_s, u"DESCRICAO"_s, u"SIF"_s,
                          u"LOCAL_PRODUCAO"_s, u"ATIVA"_s, u"TIPO_PROCESSO"_s});
        for (const LineRecord& l : lines()) {
            table.row({qint64{l.id}, qint64{l.company}, l.description, textOrNull(l.sif),
                       textOrNull(l.productionSite), qint64{l.active ? 1 : 0}, l.processType});
        }
    }
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"FAMILIA"_s,
                         {u"ID_FAMILIA"_s, u"CODIGO_FAMILIA"_s, u"CODIGO_EMPRESA"_s, u"DESCRICAO"_s,
                          u"REFERENCIA_RASTREABILIDADE"_s});
        const auto all = companies();
        for (std::size_t ci = 0; ci < all.size(); ++ci) {
            for (int k = 0; k < familyKindCount; ++k) {
                const auto kind = static_cast<FamilyKind>(k);
                // The id is built from the company's position and the code from its company code,
                // so the two calls take different arguments. For the first company they are 0 and
                // 1.
                table.row({qint64{familyId(static_cast<int>(ci), kind)},
                           qint64{familyCode(all[ci].code, kind)}, qint64{all[ci].code},
                           familyKind(kind).description,
                           qint64{familyKind(kind).traceabilityReference}});
            }
        }
    }
    {
        TableScope table(sink, u"KORVA_PEC"_s, u"DESTINO_ABATE"_s,
                         {u"ID_DESTINO_ABATE"_s, u"SIGLA"_s, u"DESCRICAO"_s,
                          u"CLASSIFICACAO_RASTREABILIDADE"_s, u"TIPO_DESTINO"_s,
                          u"MERCADO_INTERNO"_s});
        for (const DestinationRecord& d : destinations()) {
            table.row({qint64{d.id}, d.abbreviation, d.description, d.classification, d.type,
                       qint64{d.internalMarket ? 1 : 0}});
        }
    }
}

// A production table per day, deboning line and family; two orders (shifts) per table.
void PlantGenerator::writeProductionTables(RowSink& sink) const {
    const ProductionPlan plan(m_config);
    const auto slots = productionLines();
    // Both tables below go through this one loop, so they cover the same combinations in the same
    // order. The slot number s is the position in productionLines(), not the line's id.
    auto forEachTable = [&](const std::function<void(int, int, FamilyKind)>& visit) {
        for (int d = 0; d < plan.days(); ++d) {
            for (std::size_t s = 0; s < slots.size(); ++s) {
                for (int k = 0; k < familyKindCount; ++k)
                    visit(d, static_cast<int>(s), static_cast<FamilyKind>(k));
            }
        }
    };
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"TABELA_PCP"_s,
                         {u"ID_TABELA_PCP"_s, u"ID_LINHA_PRODUCAO"_s, u"ID_FAMILIA"_s,
                          u"DESCRICAO"_s, u"DATA_PRODUCAO"_s});
        forEachTable([&](int d, int s, FamilyKind kind) {
            const LineRecord& line = *slots[static_cast<std::size_t>(s)];
            // Table ids are computed from day, slot and family, so the order rows below can name
            // their table without any list of ids being kept.
            table.row({ProductionPlan::tableId(d, s, kind), qint64{line.id},
                       qint64{familyId(companyIndexOf(line.company), kind)},
                       familyKind(kind).description + u" - "_s + line.description,
                       day(plan.day(d))});
        });
    }
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"ORDEM_PRODUCAO"_s,
                         {u"ID_ORDEM_PRODUCAO"_s, u"ID_TABELA_PCP"_s, u"DATA"_s, u"TURNO"_s});
        forEachTable([&](int d, int s, FamilyKind kind) {
            // The shift counts from 0 in the id calculation and from 1 in the TURNO column.
            for (int shift = 0; shift < 2; ++shift) {
                table.row({ProductionPlan::orderId(d, s, kind, shift),
                           ProductionPlan::tableId(d, s, kind), day(plan.day(d)),
                           qint64{shift + 1}});
            }
        });
    }
}

void PlantGenerator::writeSlaughterTables(RowSink& sink) const {
    const ProductionPlan plan(m_config);
    // One unit serves as the buffer for the whole method. The row lambdas below read it by
    // reference, so they see whatever was simulated last.
    SlaughterUnit unit;
    auto forEachUnit = [&](const std::function<void()>& visit) {
        // The keys start afresh in each pass and are handed on from unit to unit within it. The
        // seven passes must arrive at the same ids, because a row in one table names rows that
        // were written during another pass.
        UnitKeys keys;
        for (int d = 0; d < plan.days(); ++d) {
            for (std::size_t c = 0; c < companies().size(); ++c) {
                // The unit has to be filled before visit() runs, since visit() takes no argument
                // and reads the shared buffer. Companies are the inner loop; swapping the loops
                // would change the order in which the keys are used.
                simulateSlaughterUnit(plan, d, static_cast<int>(c), keys, unit);
                visit();
            }
        }
    };
    {
        TableScope table(sink, u"KORVA_PEC"_s, u"LOTE_ABATE"_s,
                         {u"ID_LOTE_ABATE"_s, u"CODIGO_EMPRESA"_s, u"DATA_ABATE"_s, u"SEQUENCIA"_s,
                          u"ID_DESTINO_ABATE"_s, u"QUANTIDADE_ANIMAIS"_s});
        // The company and the slaughter day are held once by the unit and repeated on its rows.
        forEachUnit([&] {
            for (const SlaughterLotRow& r : unit.slaughterLots) {
                table.row({r.id, qint64{unit.company}, day(unit.slaughterDay), qint64{r.sequence},
                           qint64{r.destination}, qint64{r.animals}});
            }
        });
    }
    {
        TableScope table(sink, u"KORVA_PEC"_s, u"DIA"_s,
                         {u"ID_DIA"_s, u"CODIGO_EMPRESA"_s, u"DATA_ABATE"_s, u"NUMERO_DIA"_s});
        forEachUnit([&] {
            for (const DayRecordRow& r : unit.dayRecords)
                table.row({r.id, qint64{unit.company}, day(unit.slaughterDay), qint64{r.number}});
        });
    }
    {
        TableScope table(
            sink, u"KORVA_PEC"_s, u"CARCACA_PESAGEM"_s,
            {u"ID_CARCACA_PESAGEM"_s, u"DATA_PESAGEM"_s, u"PESO_BANDA_A"_s, u"PESO_BANDA_B"_s});
        forEachUnit([&] {
            for (const CarcassWeighingRow& r : unit.carcassWeighings) {
                // This column keeps the time of day, unlike the DATA_ABATE columns, which day()
                // sets to midnight.
                table.row({r.id, Timestamp{r.time}, weight(r.sideACents), weight(r.sideBCents)});
            }
        });
    }
    {
        TableScope table(sink, u"KORVA_PEC"_s, u"REGISTRO_ABATE"_s,
                         {u"ID_REGISTRO_ABATE"_s, u"CODIGO_EMPRESA"_s, u"DATA_ABATE"_s,
                          u"SEQUENCIA_ABATE"_s, u"ID_LOTE_ABATE"_s, u"ID_CARCACA_PESAGEM"_s,
                          u"ID_DIA"_s, u"NUMERO_BRINCO"_s, u"ID_ENDERECO_ALMOXARIFADO"_s,
                          u"RESULTADO_CLASSIFICACAO"_s});
        const auto results = slaughterResults();
        forEachUnit([&] {
            for (const SlaughterRecordRow& r : unit.slaughterRecords) {
                // The lot and the carcass weighing are written as they are, while the day record
                // and the address may be missing and go through keyOrNull(). The stored result is
                // an index into the list fetched above.
                table.row({r.id, qint64{unit.company}, day(unit.slaughterDay), qint64{r.sequence},
                           r.slaughterLot, r.carcassWeighing, keyOrNull(r.dayRecord), r.earTag,
                           keyOrNull(r.address), results[static_cast<std::size_t>(r.result)]});
            }
        });
    }
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"LOTE_ENTRADA"_s,
                         {u"ID_LOTE_ENTRADA"_s, u"CODIGO_EMPRESA"_s, u"DATA_ENTRADA"_s,
                          u"DATA_ABATE"_s, u"ID_ENDERECO_ALMOXARIFADO"_s});
        forEachUnit([&] {
            for (const EntryLotRow& r : unit.entryLots) {
                // Both dates come from the entry lot itself, not from unit.slaughterDay.
                table.row({r.id, qint64{unit.company}, day(r.entryDay), day(r.slaughterDay),
                           keyOrNull(r.address)});
            }
        });
    }
    {
        TableScope table(sink, u"KORVA_PCP"_s, u"QUARTEIO"_s,
                         {u"ID_QUARTEIO"_s, u"ID_LOTE_ENTRADA"_s, u"ID_REGISTRO_ABATE"_s,
                          u"BANDA"_s, u"FORMA_PESAGEM"_s});
        // The two codes are created once, outside the loop; QString shares its data, so a row
        // copies a reference and not the text.
        const QString byPiece = u"P"_s;
        const QString byCarcass = u"C"_s;
        forEachUnit([&] {
            for (const QuarteringRow& r : unit.quarterings) {
                table.row({r.id, r.entryLot, keyOrNull(r.slaughterRecord), qint64{r.side},
                           r.byPiece ? byPiece : byCarcass});
            }
        });
    }
    {
        // Comes last because its rows refer to orders, entry lots and slaughter records, which are
        // written by then. A weighing without a slaughter record keeps its entry lot and gets a
        // null in ID_REGISTRO_ABATE.
        TableScope table(sink, u"KORVA_PEC"_s, u"PESAGEM_DESOSSA"_s,
                         {u"ID_PESAGEM_DESOSSA"_s, u"ID_ORDEM_PRODUCAO"_s, u"ID_LOTE_ENTRADA"_s,
                          u"ID_REGISTRO_ABATE"_s, u"BANDA"_s, u"PESO"_s, u"DATA_MOVIMENTO"_s});
        forEachUnit([&] {
            for (const WeighingRow& r : unit.weighings) {
                table.row({r.id, r.order, r.entryLot, keyOrNull(r.slaughterRecord), qint64{r.side},
                           weight(r.cents), Timestamp{r.time}});
            }
        });
    }
}

} // namespace korva::plantdb
