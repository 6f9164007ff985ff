// The design of a banded report as a template file describes it; read-only once loaded.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace korva {

enum class ElementKind { Label, DataText, Total, SystemVariable, Image, Shape, Line, SubReport };
enum class TextAlign { Left, Right, Centre };
enum class TotalKind { Count, Sum };
enum class SystemVariableKind { DateAndTime, Date, Time, PageNumber, PageNumberCaption };
enum class LineEdge { Top, Left };
enum class BandKind { PageHeader, Title, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
enum class NoDataBehaviour { BlankPage, NoPages };

/// Font and colour of a text element. Sizes in points.
struct FontDescription {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    bool operator==(const FontDescription&) const = default;
};

/// How an element of kind Text (label, data text, total, system variable) shows its text.
struct TextDesign {
    FontDescription font;
    TextAlign align = TextAlign::Left;
    /// Fit: the box takes the width of its text, anchored at the edge the alignment names.
    bool fit = false;
    /// A number format ("#,0.00;-#,0.00") or, for date-times, a date pattern; empty for default.
    QString displayFormat;
    bool blankWhenZero = false;
};

struct ImageDesign {
    bool centre = true;
    bool keepAspect = true;
    bool stretch = true;
    QImage picture;
};

struct ShapeDesign {
    std::optional<QColor> fill = QColor(Qt::white);
    std::optional<QColor> border = QColor(Qt::black);
    double borderWidthPt = 0.5;
};

struct LineDesign {
    LineEdge edge = LineEdge::Top;
    double weightPt = 0.75;
    QColor color = Qt::black;
};

struct ReportDesign;

struct ElementDesign {
    ElementKind kind = ElementKind::Label;
    QString name;
    /// Left, top, width, height in mm from the top-left corner of the band.
    QRectF box;
    bool visible = true;
    TextDesign text;
    /// Label caption.
    QString caption;
    /// Data text column; the counted or summed column of a total.
    QString column;
    TotalKind totalKind = TotalKind::Count;
    /// The group whose break resets a total; empty for a total that never resets.
    QString resetGroup;
    SystemVariableKind variable = SystemVariableKind::DateAndTime;
    ImageDesign image;
    ShapeDesign shape;
    LineDesign line;
    /// The child report of a sub-report, printed in line inside its band.
    std::shared_ptr<const ReportDesign> subReport;
    /// A sub-report that fits on one page starts on the next page rather than split.
    bool keepTogether = true;

    bool isText() const {
        return kind == ElementKind::Label || kind == ElementKind::DataText ||
               kind == ElementKind::Total || kind == ElementKind::SystemVariable;
    }
};

struct BandDesign {
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 0.0;
    /// A band that grows stretches with the sub-report it holds.
    bool grows = false;
    bool visible = true;
    std::vector<ElementDesign> elements;
};

/// What a group's entries in the report's outline say: the caption, a blank, and the value of
/// the column as a data text with that format prints it ("OP: 4711").
struct OutlineDesign {
    QString caption;
    QString column;
    TextDesign text;
};

struct GroupDesign {
    QString name;
    QString column;
    bool newPage = false;
    /// Moves a group that does not fit to the next page when it fits on one page.
    bool keepTogether = false;
    bool reprintHeader = true;
    bool resetPageNumber = false;
    BandDesign header;
    BandDesign footer;
    /// Each new value of the group adds an entry to the outline (PDF bookmarks, the preview's
    /// tree), nested in the entry of the closest outer group that has one.
    std::optional<OutlineDesign> outline;
};

struct ReportSettings {
    QSizeF paperMm{210.0, 297.0};
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;
    QString documentName = QStringLiteral("Report");
    NoDataBehaviour noData = NoDataBehaviour::BlankPage;
    QString defaultFileName;
    QString archiveFileName;
    /// The word printed before the page number.
    QString pageCaption = QStringLiteral("Page");

    double bodyWidth() const { return paperMm.width() - marginLeft - marginRight; }
};

/// A report or the child report of a sub-report. Bands that a report lacks are absent.
struct ReportDesign {
    QString name;
    QString pipeline;
    ReportSettings settings;
    std::optional<BandDesign> pageHeader;
    std::optional<BandDesign> title;
    std::vector<GroupDesign> groups;
    std::optional<BandDesign> detail;
    std::optional<BandDesign> summary;
    std::optional<BandDesign> pageFooter;
    /// The file the design was loaded from, for messages.
    QString sourceFile;
};

} // namespace korva
