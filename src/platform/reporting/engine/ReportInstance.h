// A live report built from a design: the objects that events find by name and change.
#pragma once

#include "platform/reporting/template/TemplateModel.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korva {

class DataPipeline;
class ReportBand;
class ReportInstance;

/// One printable object of a live report. Caption, visibility and picture start as designed and
/// keep what events set until they are set again.
class ReportElement {
public:
    ReportElement(const ElementDesign& design, ReportBand& band);
    ~ReportElement();
    ReportElement(const ReportElement&) = delete;
    ReportElement& operator=(const ReportElement&) = delete;

    const ElementDesign& design() const { return *m_design; }
    const QString& name() const { return m_design->name; }
    ElementKind kind() const { return m_design->kind; }
    ReportBand& band() const { return *m_band; }

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    /// A free integer for event code (0 at design time).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// The child report of a sub-report; null for other kinds.
    ReportInstance* subReport() const { return m_child.get(); }

private:
    const ElementDesign* m_design;
    ReportBand* m_band;
    QString m_caption;
    bool m_visible;
    QImage m_picture;
    int m_tag = 0;
    std::unique_ptr<ReportInstance> m_child;
};

/// One band of a live report with its elements and its before-print event.
class ReportBand {
public:
    using Event = std::function<void(ReportBand&)>;

    explicit ReportBand(const BandDesign& design);
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    const BandDesign& design() const { return *m_design; }
    const QString& name() const { return m_design->name; }
    BandKind kind() const { return m_design->kind; }
    const std::vector<std::unique_ptr<ReportElement>>& elements() const { return m_elements; }

    /// A hidden band prints nothing; its group still breaks and its totals still reset.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    /// Called just before the band is laid out, each time it prints.
    void setBeforePrint(Event event) { m_beforePrint = std::move(event); }
    void fireBeforePrint();

    /// Changes whenever something this band draws changes (caption, visibility, picture).
    std::uint64_t revision() const { return m_revision; }
    void touch() { ++m_revision; }

private:
    const BandDesign* m_design;
    bool m_visible;
    Event m_beforePrint;
    std::uint64_t m_revision = 0;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

/// A live report (or the child report of a sub-report). Built from a shared design, which it
/// never changes; each template shown by a form has its own instance.
class ReportInstance {
public:
    using Event = std::function<void(ReportInstance&)>;

    explicit ReportInstance(std::shared_ptr<const ReportDesign> design);
    ~ReportInstance();
    ReportInstance(const ReportInstance&) = delete;
    ReportInstance& operator=(const ReportInstance&) = delete;

    const ReportDesign& design() const { return *m_design; }
    const ReportSettings& settings() const { return m_design->settings; }
    const QString& name() const { return m_design->name; }

    /// The element or band of that name anywhere in the report, child reports included; null when
    /// there is none.
    ReportElement* findElement(const QString& name) const;
    ReportBand* findBand(const QString& name) const;
    /// As above, throwing ReportError when there is none.
    ReportElement& element(const QString& name) const;
    ReportBand& band(const QString& name) const;

    /// Called once at the start of every output, before the first row is read.
    void setBeforePrint(Event event) { m_beforePrint = std::move(event); }
    void fireBeforePrint();

    /// Binds the pipeline of that name to this report and to every child report that reads it.
    /// The pipeline is not owned and must outlive the outputs.
    void setPipeline(const QString& name, DataPipeline* pipeline);
    DataPipeline* pipeline() const { return m_pipeline; }

    ReportBand* pageHeader() const { return m_pageHeader.get(); }
    ReportBand* title() const { return m_title.get(); }
    ReportBand* detail() const { return m_detail.get(); }
    ReportBand* summary() const { return m_summary.get(); }
    ReportBand* pageFooter() const { return m_pageFooter.get(); }
    int groupCount() const { return static_cast<int>(m_groupHeaders.size()); }
    ReportBand& groupHeader(int level) const {
        return *m_groupHeaders[static_cast<std::size_t>(level)];
    }
    ReportBand& groupFooter(int level) const {
        return *m_groupFooters[static_cast<std::size_t>(level)];
    }

    /// Every band, groups' bands included.
    std::vector<ReportBand*> bands() const;

private:
    void index(ReportInstance& owner);

    std::shared_ptr<const ReportDesign> m_design;
    std::unique_ptr<ReportBand> m_pageHeader;
    std::unique_ptr<ReportBand> m_title;
    std::vector<std::unique_ptr<ReportBand>> m_groupHeaders;
    std::vector<std::unique_ptr<ReportBand>> m_groupFooters;
    std::unique_ptr<ReportBand> m_detail;
    std::unique_ptr<ReportBand> m_summary;
    std::unique_ptr<ReportBand> m_pageFooter;
    Event m_beforePrint;
    DataPipeline* m_pipeline = nullptr;
    QHash<QString, ReportElement*> m_elementsByName;
    QHash<QString, ReportBand*> m_bandsByName;
};

} // namespace korva
