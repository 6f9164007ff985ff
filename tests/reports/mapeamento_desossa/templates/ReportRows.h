// Hand-made rows of the report's data sets for its template tests.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/reporting/engine/MemoryPipeline.h"

#include <QString>

#include <optional>
#include <vector>

namespace korva::test {

/// One piece of the report data set; the columns the templates read and nothing else.
struct Piece {
    DateTime entryDate = 0.0;
    QString kind = QStringLiteral("TRASEIRO");
    int op = 1;
    DateTime slaughterDate = 0.0;
    /// Empty for a piece of an entry lot weighed by piece.
    std::optional<int> sequence = 1;
    std::optional<double> weight = 10.0;
    int chamber = 3;
    QString chamberDescription = QStringLiteral("CAMARA 03");
};

/// The report data set of these pieces, in the given order.
MemoryPipeline reportRows(const std::vector<Piece>& pieces);

/// One row of the legend data set: pieces and kilograms per quarter kind.
struct LegendLine {
    QString destination;
    QString status;
    int hindPieces = 0;
    double hindWeight = 0.0;
    int forePieces = 0;
    double foreWeight = 0.0;
    int tipPieces = 0;
    double tipWeight = 0.0;
};

/// The legend data set of these lines; the all-kinds columns are the sums of the three kinds.
MemoryPipeline legendRows(const std::vector<LegendLine>& lines);

/// The page x of a band's left edge plus x mm (templates have 6.35 mm margins).
constexpr double pageX(double bandX) {
    return 6.35 + bandX;
}

} // namespace korva::test
