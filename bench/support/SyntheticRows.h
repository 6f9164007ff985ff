// Rows of a deboning-style report computed from their index, for the benchmarks: the data
// itself takes no memory, so resident memory shows what the code under measure holds.
#pragma once

#include "platform/reporting/engine/DataPipeline.h"

#include <QStringList>

namespace korva::bench {

using namespace Qt::StringLiterals;

/// Rows computed from their index: groups change like a month of deboning (an entry date every
/// 200,000 rows, a quarter kind every 50,000, an OP every 1,000, a slaughter date every 250);
/// texts come from small pools as they would from a fetched data set.
class SyntheticRows : public DataPipeline {
public:
    // A count of zero or less gives an empty report, because first() then returns false.
    explicit SyntheticRows(long rows)
        : m_rows(rows) {
        // The 1,000 texts are built once here so that value() can hand out pooled strings. The
        // number is zero-padded to 11 digits: i = 1 gives 105200700007919.
        for (int i = 0; i < 1000; ++i)
            m_sisbov.append(u"1052%1"_s.arg(700000000LL + i * 7919LL, 11, 10, QChar(u'0')));
        // TRASEIRO stands at both ends, so the kind reads the same in rows 199,999 and 200,000:
        // there the entry date, not the kind, marks the new group. value() takes the index modulo
        // 4 and needs four entries here.
        m_kinds = {u"TRASEIRO"_s, u"DIANTEIRO"_s, u"PONTA DE AGULHA"_s, u"TRASEIRO"_s};
        m_classes = {u"A"_s, u"B"_s, u"C"_s, u"UE"_s};
        m_results = {u"OK"_s, u"REJ"_s, u"SEQ"_s};
    }

    // Goes back to row 0, so one object can be read through repeatedly.
    bool first() override {
        m_index = 0;
        return m_index < m_rows;
    }
    // The index moves on even from the last row, and value() does not check it, so after false the
    // current row is no longer part of the data.
    bool next() override { return ++m_index < m_rows; }
    // An unknown name gives -1, which value() answers with an empty ReportValue through its
    // default branch.
    int columnIndex(const QString& name) const override {
        return static_cast<int>(columns().indexOf(name.toUpper()));
    }
    // The case numbers are positions in columns(); changing the order in one place only would put
    // values under the wrong names.
    ReportValue value(int column) const override {
        const long i = m_index;
        switch (column) {
        case 0:
            return ReportValue::fromDateTime(45352.0 + static_cast<double>(i / 200000));
        case 1:
            return ReportValue::fromText(m_kinds.at((i / 50000) % 4));
        case 2:
            return ReportValue::fromInteger(i / 1000);
        case 3:
            // Division and remainder work left to right: row 2,250 gives 9 % 9 = 0 and returns to
            // 45340. The highest value, 45348, stays below the first entry date, 45352.
            return ReportValue::fromDateTime(45340.0 + static_cast<double>(i / 250 % 9));
        case 4:
            return ReportValue::fromInteger(100 + i % 37);
        case 5:
            // Lots of 300 rows do not line up with orders of 1,000: lot 2003 covers rows 900 to
            // 1,199, across the change from OP 0 to OP 1.
            return ReportValue::fromInteger(2000 + i / 300);
        case 6:
            return ReportValue::fromInteger(i % 900 + 1);
        case 7:
            return ReportValue::fromText(i % 2 ? u"1"_s : u"2"_s);
        case 8:
            return ReportValue::fromText(m_sisbov.at(i % 1000));
        case 9:
            return ReportValue::fromText(m_classes.at(i % 4));
        case 10:
            // Runs from 60.00 to 159.75 in quarters, which binary floating point holds exactly.
            return ReportValue::fromFloat(60.0 + static_cast<double>(i % 400) * 0.25);
        case 11:
            return ReportValue::fromText(m_results.at(i % 3));
        case 12:
            // Uses the quotient of case 2, so description and OP change on the same row. Unlike
            // the pooled texts, this string is built anew at each call.
            return ReportValue::fromText(u"OP %1 - DESOSSA"_s.arg(i / 1000));
        case 13:
            return ReportValue::fromText(u"LINHA 1 - DESOSSA BOVINOS"_s);
        case 14:
            return ReportValue::fromText(u"LINHA 1"_s);
        case 15:
            return ReportValue::fromText(u"SIF 1234"_s);
        case 16:
            return ReportValue::fromText(u"ADMIN"_s);
        default:
            return {};
        }
    }

private:
    static const QStringList& columns() {
        static const QStringList names = {u"DATA_ENTRADA"_s,
                                          u"DESCRICAO"_s,
                                          u"OP"_s,
                                          u"DATA_ABATE"_s,
                                          u"CAMARA"_s,
                                          u"LOTE"_s,
                                          u"SEQUENCIA_ABATE"_s,
                                          u"BANDA"_s,
                                          u"NUMERO_DIA"_s,
                                          u"CLASSIFICACAO_RASTREABILIDADE"_s,
                                          u"PESO"_s,
                                          u"RESULTADO_CLASSIFICACAO"_s,
                                          u"OP_DESCRICAO"_s,
                                          u"LINHA_PRODUCAO"_s,
                                          u"LINHA_PRODUCAO_OP"_s,
                                          u"SIF"_s,
                                          u"USUARIO"_s};
        return names;
    }

    long m_rows;
    long m_index = 0;
    QStringList m_sisbov;
    QStringList m_kinds;
    QStringList m_classes;
    QStringList m_results;
};

} // namespace korva::bench
