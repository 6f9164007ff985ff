/*
 * Turns a resolved JSON document into a ReportDesign in two passes. Loader walks the JSON,
 * rejecting unknown settings and filling the design; a child report met inside a band comes back
 * to the same readReport() through a callback in the element context. Names then walks the
 * finished design, applies the renames and looks for duplicates. The order matters, since totals
 * are checked against group names as the template writes them, before renaming. The first problem
 * found is thrown, so a caller gets a whole design or an exception.
 */
#include "TemplateLoader.h"

#include "ElementReader.h"
#include "ReportError.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

struct PaperSize {
    const char* name;
    double width;
    double height;
};

constexpr PaperSize paperSizes[] = {
    {"A3", 297.0, 420.0},     {"A4", 210.0, 297.0},    {"A5", 148.0, 210.0},
    {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// Starts from the defaults in ReportSettings and overwrites what the template gives. A missing
// "settings" returns them untouched, but an explicit null goes on to allowOnly() and fails because
// it is no object.
ReportSettings readSettings(const JsonReader& reader) {
    ReportSettings settings;
    if (reader.value().isUndefined())
        return settings;
    reader.allowOnly({"paper", "orientation", "margins", "documentName", "noData",
                      "defaultFileName", "archiveFileName", "pageCaption"});
    const JsonReader paper = reader[u"paper"_s];
    if (paper.value().isString()) {
        bool found = false;
        for (const PaperSize& size : paperSizes) {
            if (paper.value().toString() == QLatin1String(size.name)) {
                settings.paperMm = QSizeF(size.width, size.height);
                found = true;
            }
        }
        if (!found)
            paper.fail(u"unknown paper \"%1\" (A3, A4, A5, Letter, Legal or [width, height])"_s.arg(
                paper.value().toString()));
    } else if (paper.isArray()) {
        const auto items = paper.items();
        if (items.size() != 2 || !items[0].value().isDouble() || !items[1].value().isDouble())
            paper.fail(u"a paper size is [width, height] in mm"_s);
        settings.paperMm = QSizeF(items[0].value().toDouble(), items[1].value().toDouble());
    } else if (!paper.value().isUndefined()) {
        paper.fail(u"a paper is a name or [width, height] in mm"_s);
    }
    // Swaps whatever size was chosen, the default included: A4 becomes 297 x 210, but [297, 210]
    // with "landscape" ends up 210 x 297.
    if (reader.choice(u"orientation"_s, {"portrait", "landscape"}, 0) == 1)
        settings.paperMm.transpose();

    const JsonReader margins = reader[u"margins"_s];
    if (margins.value().isDouble()) {
        const double all = margins.value().toDouble();
        settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom =
            all;
    } else if (margins.isObject()) {
        margins.allowOnly({"left", "top", "right", "bottom"});
        // Each side falls back to its current value, so {"left": 20} leaves the other three at
        // 6.35 mm.
        settings.marginLeft = margins.number(u"left"_s, settings.marginLeft);
        settings.marginTop = margins.number(u"top"_s, settings.marginTop);
        settings.marginRight = margins.number(u"right"_s, settings.marginRight);
        settings.marginBottom = margins.number(u"bottom"_s, settings.marginBottom);
    } else if (!margins.value().isUndefined()) {
        margins.fail(u"margins are a number or {left, top, right, bottom} in mm"_s);
    }
    // Checked after the swap, because the result depends on it: left and right margins of 110 mm
    // leave 210 - 220 = -10 on upright A4 but 297 - 220 = 77 on landscape. Exactly zero also
    // fails.
    if (settings.bodyWidth() <= 0 ||
        settings.paperMm.height() - settings.marginTop - settings.marginBottom <= 0)
        reader.fail(u"the margins leave no room on the paper"_s);
    settings.documentName = reader.string(u"documentName"_s, settings.documentName);
    // The order of the names must match NoDataBehaviour, since the index is cast straight to it.
    settings.noData =
        static_cast<NoDataBehaviour>(reader.choice(u"noData"_s, {"blankPage", "noPages"}, 0));
    settings.defaultFileName = reader.string(u"defaultFileName"_s);
    settings.archiveFileName = reader.string(u"archiveFileName"_s);
    settings.pageCaption = reader.string(u"pageCaption"_s, settings.pageCaption);
    return settings;
}

class Loader {
public:
    explicit Loader(const ResolvedJson& document)
        : m_document(document) {}

    // Reads the top report (parent is null) or the child of a sub-report, which inherits the
    // parent's styles and default font but may not have settings, groups or renames. The steps
    // depend on one another: default font before styles, styles before bands, groups before
    // checkTotals().
    std::shared_ptr<ReportDesign> readReport(const JsonReader& reader,
                                             const ElementContext* parent) {
        const bool child = parent != nullptr;
        if (child)
            reader.allowOnly({"name", "pipeline", "styles", "defaultFont", "bands"});
        else
            reader.allowOnly({"name", "pipeline", "settings", "styles", "defaultFont", "bands",
                              "groups", "rename"});
        auto design = std::make_shared<ReportDesign>();
        design->name = reader.string(u"name"_s);
        design->pipeline = reader.string(u"pipeline"_s);
        design->sourceFile = reader.file();
        if (!child)
            design->settings = readSettings(reader[u"settings"_s]);

        ElementContext context;
        if (parent) {
            context.styles = parent->styles;
            context.defaultFont = parent->defaultFont;
        }
        if (reader.has(u"defaultFont"_s))
            context.defaultFont = readFont(reader[u"defaultFont"_s], context.defaultFont);
        const JsonReader styles = reader[u"styles"_s];
        for (const QString& name : styles.keys())
            context.styles.insert(name, readFont(styles[name], context.defaultFont));
        // The callback holds references to this loader and to the local context, so it may be
        // called only while this readReport() is running. The styles are complete by the time the
        // bands are read, so a child starts from all of them.
        context.readChild = [this, &context](const JsonReader& childReader) {
            childReader.requireObject();
            return std::shared_ptr<const ReportDesign>(readReport(childReader, &context));
        };

        const JsonReader bands = reader[u"bands"_s];
        if (!bands.value().isUndefined() && child)
            bands.allowOnly({"title", "detail", "summary"});
        else if (!bands.value().isUndefined())
            bands.allowOnly({"pageHeader", "title", "detail", "summary", "pageFooter"});
        design->pageHeader =
            readOptionalBand(bands[u"pageHeader"_s], BandKind::PageHeader, context);
        design->title = readOptionalBand(bands[u"title"_s], BandKind::Title, context);
        design->detail = readOptionalBand(bands[u"detail"_s], BandKind::Detail, context);
        design->summary = readOptionalBand(bands[u"summary"_s], BandKind::Summary, context);
        design->pageFooter =
            readOptionalBand(bands[u"pageFooter"_s], BandKind::PageFooter, context);
        // Runs on the finished bands: a sub-report inside the child has already been read through
        // readChild, and is rejected here, which limits nesting to one level.
        if (child)
            checkNoSubReports(bands, *design);
        for (const JsonReader& group : reader[u"groups"_s].items())
            design->groups.push_back(readGroup(group, context));
        checkTotals(reader, *design);
        return design;
    }

private:
    // A null band is absent here, whereas in readGroup() has() is true for a null header or footer
    // and readBand() rejects it.
    std::optional<BandDesign> readOptionalBand(const JsonReader& reader, BandKind kind,
                                               const ElementContext& context) {
        if (reader.value().isUndefined() || reader.value().isNull())
            return std::nullopt;
        return readBand(reader, kind, context);
    }

    // "grows" has to be read before the elements, because the loop tests it when it meets a
    // sub-report. A height of zero is accepted.
    BandDesign readBand(const JsonReader& reader, BandKind kind, const ElementContext& context) {
        reader.allowOnly({"name", "height", "grows", "visible", "elements"});
        BandDesign band;
        band.kind = kind;
        band.name = reader.string(u"name"_s);
        band.height = reader.requiredNumber(u"height"_s);
        if (band.height < 0)
            reader[u"height"_s].fail(u"a band height cannot be negative"_s);
        band.grows = reader.boolean(u"grows"_s, false);
        band.visible = reader.boolean(u"visible"_s, true);
        int subReports = 0;
        for (const JsonReader& element : reader[u"elements"_s].items()) {
            band.elements.push_back(readElement(element, context));
            if (band.elements.back().kind == ElementKind::SubReport) {
                if (!band.grows)
                    element.fail(
                        u"a sub-report stretches its band: give the band \"grows\": true"_s);
                if (++subReports > 1)
                    element.fail(u"a band holds at most one sub-report"_s);
            }
        }
        return band;
    }

    GroupDesign readGroup(const JsonReader& reader, const ElementContext& context) {
        reader.allowOnly({"name", "column", "newPage", "keepTogether", "reprintHeader",
                          "resetPageNumber", "header", "footer", "outline"});
        GroupDesign group;
        group.column = reader.requiredString(u"column"_s);
        // Without a name the group goes by its column, which is then what a total's resetGroup and
        // a rename key must match.
        group.name = reader.string(u"name"_s, group.column);
        group.newPage = reader.boolean(u"newPage"_s, false);
        group.keepTogether = reader.boolean(u"keepTogether"_s, false);
        group.reprintHeader = reader.boolean(u"reprintHeader"_s, true);
        group.resetPageNumber = reader.boolean(u"resetPageNumber"_s, false);
        // Set even when the template has no header or footer: both bands then exist with height 0
        // and no elements, which is why the walks over the design visit them without a test.
        group.header.kind = BandKind::GroupHeader;
        group.footer.kind = BandKind::GroupFooter;
        if (reader.has(u"header"_s))
            group.header = readBand(reader[u"header"_s], BandKind::GroupHeader, context);
        if (reader.has(u"footer"_s))
            group.footer = readBand(reader[u"footer"_s], BandKind::GroupFooter, context);
        if (reader.has(u"outline"_s))
            group.outline = readOutline(reader[u"outline"_s], group.column);
        return group;
    }

    static OutlineDesign readOutline(const JsonReader& reader, const QString& groupColumn) {
        reader.requireObject();
        reader.allowOnly({"caption", "column", "format"});
        OutlineDesign outline;
        outline.caption = reader.string(u"caption"_s);
        outline.column = reader.string(u"column"_s, groupColumn);
        outline.text.displayFormat = reader.string(u"format"_s);
        return outline;
    }

    static void checkNoSubReports(const JsonReader& bands, const ReportDesign& design) {
        forEachBand(design, [&](const BandDesign& band) {
            for (const ElementDesign& element : band.elements) {
                if (element.kind == ElementKind::SubReport)
                    bands.fail(
                        u"a sub-report's child cannot hold another sub-report (\"%1\")"_s.arg(
                            element.name));
            }
        });
    }

    // Needs the groups already read. A child has none, so a total with a reset group fails there.
    // The path reported is the report's own, so the message names the total.
    void checkTotals(const JsonReader& reader, const ReportDesign& design) {
        QSet<QString> groups;
        for (const GroupDesign& group : design.groups)
            groups.insert(group.name);
        forEachBand(design, [&](const BandDesign& band) {
            for (const ElementDesign& element : band.elements) {
                if (element.kind == ElementKind::Total && !element.resetGroup.isEmpty() &&
                    !groups.contains(element.resetGroup))
                    reader.fail(
                        u"total \"%1\" is reset by \"%2\", which is not a group of the report"_s
                            .arg(element.name, element.resetGroup));
            }
        });
    }

    template <typename Visit> static void forEachBand(const ReportDesign& design, Visit visit) {
        for (const auto* band : {&design.pageHeader, &design.title, &design.detail, &design.summary,
                                 &design.pageFooter}) {
            if (*band)
                visit(**band);
        }
        for (const GroupDesign& group : design.groups) {
            visit(group.header);
            visit(group.footer);
        }
    }

    const ResolvedJson& m_document;
};

/// Applies "rename" and checks that every name is used once in the whole tree.
class Names {
public:
    // Keeps a reference to the reader, which must outlive this object. Without "rename" the key
    // list is empty and apply() just checks for duplicates.
    explicit Names(const JsonReader& reader)
        : m_reader(reader) {
        const JsonReader renames = reader[u"rename"_s];
        for (const QString& from : renames.keys()) {
            if (!renames[from].value().isString())
                renames[from].fail(u"a new name is text"_s);
            m_renames.insert(from, renames[from].value().toString());
        }
    }

    void apply(ReportDesign& design) {
        for (GroupDesign& group : design.groups) {
            rename(group.name);
            visitBand(group.header);
            visitBand(group.footer);
        }
        for (auto* band : {&design.pageHeader, &design.title, &design.detail, &design.summary,
                           &design.pageFooter}) {
            if (*band)
                visitBand(**band);
        }
        // Must follow the walk, which fills m_used. A key that matched nothing is an error, so a
        // misspelt rename doesn't go unnoticed.
        for (auto it = m_renames.begin(); it != m_renames.end(); ++it) {
            if (!m_used.contains(it.key()))
                m_reader[u"rename"_s][it.key()].fail(u"no object named \"%1\""_s.arg(it.key()));
        }
    }

private:
    // Looks a name up once and doesn't follow chains, so {"A": "B", "B": "A"} swaps two names. The
    // old name goes into m_used before it is overwritten, because apply() compares m_used with the
    // keys of the map.
    void rename(QString& name) {
        const auto found = m_renames.constFind(name);
        if (found != m_renames.constEnd()) {
            m_used.insert(name);
            name = *found;
        }
    }

    // Called after rename(), so a rename onto a name already in use fails too. Objects without a
    // name are exempt.
    void claim(const QString& name) {
        if (name.isEmpty())
            return;
        if (m_seen.contains(name))
            m_reader.fail(u"the name \"%1\" is used by more than one object"_s.arg(name));
        m_seen.insert(name);
    }

    void visitBand(BandDesign& band) {
        rename(band.name);
        claim(band.name);
        for (ElementDesign& element : band.elements) {
            rename(element.name);
            // The group's own name goes through the same map, so this keeps the two in step;
            // without it a total would still point at the old group name.
            rename(element.resetGroup);
            claim(element.name);
            if (element.subReport) {
                // The child is held through a pointer to const, so a copy is renamed and then put
                // in its place. Its bands share m_seen with the parent's, which makes a name clash
                // between the two an error.
                auto child = std::make_shared<ReportDesign>(*element.subReport);
                for (auto* childBand : {&child->title, &child->detail, &child->summary}) {
                    if (*childBand)
                        visitBand(**childBand);
                }
                element.subReport = child;
            }
        }
    }

    const JsonReader& m_reader;
    QHash<QString, QString> m_renames;
    QSet<QString> m_used;
    QSet<QString> m_seen;
};

// The document has to live only until this returns: readers point to it, but the design holds its
// own values.
std::shared_ptr<const ReportDesign> loadResolved(const ResolvedJson& document) {
    const JsonReader root(document);
    Loader loader(document);
    std::shared_ptr<ReportDesign> design = loader.readReport(root, nullptr);
    Names(root).apply(*design);
    return design;
}

} // namespace

std::shared_ptr<const ReportDesign> TemplateLoader::load(const QString& fileName) {
    return loadResolved(resolveJsonFile(fileName));
}

std::shared_ptr<const ReportDesign> TemplateLoader::loadFromData(const QByteArray& json,
                                                                 const QString& fileName) {
    return loadResolved(resolveJsonData(json, fileName));
}

} // namespace korva
