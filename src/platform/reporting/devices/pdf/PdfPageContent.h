// The content stream of one page: the page model's drawings as PDF operators.
#pragma once

#include "platform/reporting/page/PageModel.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRawFont>

#include <vector>

namespace korva::pdf {

class PdfFont;
class PdfResources;

/// Turns pages into PDF content streams, in points with the origin at the paper's bottom-left.
/// Texts are placed glyph by glyph from the fonts' design advances, as the other devices
/// place them, and neighbouring texts share one text object. Rules a template draws row by
/// row down one column are written as one segment per column and run of rows.
class PdfPageContent {
public:
    explicit PdfPageContent(PdfResources& resources);

    /// The page's content stream, valid until the next call: one buffer serves every page.
    const QByteArray& render(const Page& page);

private:
    /// A template font as drawn: its face, the font that shapes text the face cannot show, and
    /// the scale from the face's units (thousandths of an em) to millimetres.
    struct Face {
        QFont shaping;
        PdfFont* font = nullptr;
        double unitsPerMm = 1.0;
    };
    /// What the graphics state holds, so that operators are written only on a change.
    /// A vertical rule grown by the segments that continue it; written when something that
    /// could be drawn over it comes, so that what covers what stays as the page says.
    struct Rule {
        double x = 0.0;
        double top = 0.0;
        double bottom = 0.0;
    };
    struct State {
        QColor fill;
        QColor stroke;
        double lineWidth = -1.0;
        const PdfFont* font = nullptr;
        double fontSize = 0.0;
    };

    const Face& face(const FontDescription& fontDescription);
    void text(const PageItem& item);
    void shapedText(const PageItem& item, const Face& face, const QRectF& box);
    /// Writes a show operation (PdfShownTexts) with the text position at `origin` (mm).
    void show(const PdfFont& font, double size, QPointF origin, const QByteArray& operation);
    void rect(const PageItem& item);
    void line(const PageItem& item);
    /// Grows a pending rule or starts one; false when the segment is no vertical rule in the
    /// pending rules' pen.
    bool extendRule(const PageItem& item);
    /// Writes the pending rules, unless `colour` is theirs (ink of one colour drawn in any
    /// order gives the same pixels).
    void writeRulesUnder(const QColor& colour);
    void writeRules();
    void image(const PageItem& item);

    void beginText();
    void endText();
    void endLines();
    void save();
    void restore();
    /// Saves the state and confines drawing to a box; restore() ends it.
    void clip(const QRectF& mm);
    /// Moves the text position to `point` (points) and writes `then` after the move.
    void moveTo(QPointF point, const QByteArray& then);
    void setFont(const PdfFont& font, double size);
    void setFill(const QColor& colour);
    void setStroke(const QColor& colour);
    void setLineWidth(double width);
    void appendColour(const QColor& colour);
    void appendPoint(QPointF mm);
    void appendRect(const QRectF& mm);
    QPointF toPoints(QPointF mm) const;

    PdfResources& m_resources;
    QHash<const FontDescription*, Face> m_faces;
    /// The face looked up last: neighbouring texts mostly share their font. Valid until a face
    /// is added, which then becomes the last.
    const FontDescription* m_lastFontDescription = nullptr;
    const Face* m_lastFace = nullptr;
    QByteArray m_out;
    double m_pageHeight = 0.0;
    State m_state;
    State m_saved;
    bool m_inText = false;
    bool m_inLines = false;
    std::vector<Rule> m_rules;
    /// Pen of the pending rules.
    QColor m_rulesColour;
    double m_rulesWidth = 0.0;
    /// Start of the current text line in hundredths of a point, as written.
    qint64 m_lineX = 0;
    qint64 m_lineY = 0;
};

} // namespace korva::pdf
