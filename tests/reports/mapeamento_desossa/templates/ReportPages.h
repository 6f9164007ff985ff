// Shared helpers of the report's template tests: hand-made rows, pages and their texts.
#pragma once

#include "ReportingTestSupport.h"
#include "platform/core/DateTime.h"
#include "platform/reporting/MemoryPipeline.h"
#include "platform/reporting/PageModel.h"
#include "platform/reporting/ReportInstance.h"

#include <QString>
#include <QStringList>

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

/// The texts of every page, a page after the other.
QStringList allTexts(const std::vector<Page>& pages);
/// The text items of a page with this text.
std::vector<PageItem> textItems(const Page& page, const QString& text);

/// The page x of a band's left edge plus x mm (templates have 6.35 mm margins).
constexpr double pageX(double bandX) {
    return 6.35 + bandX;
}

} // namespace korva::test
