/*
 * Builds the live objects of a report from its shared design: bands own their elements, and a
 * sub-report element owns a whole child ReportInstance. The objects keep pointers into the design
 * instead of copies, so the design has to stay alive as long as they do. Once the bands exist, the
 * constructor indexes their names, children included, so that event code can look things up from
 * the top report. Changes to an element raise the revision of its band.
 */
#include "ReportInstance.h"

#include "platform/reporting/template/ReportError.h"

using namespace Qt::StringLiterals;

namespace korva {

ReportElement::ReportElement(const ElementDesign& design, ReportBand& band)
    : m_design(&design)
    , m_band(&band)
    , m_caption(design.caption)
    , m_visible(design.visible)
    , m_picture(design.image.picture) {
    // A child report is built complete here, with its own bands and name index, before the parent
    // indexes it a second time under its own names.
    if (design.subReport)
        m_child = std::make_unique<ReportInstance>(design.subReport);
}

// Defined here because the header declares this class while ReportInstance is still incomplete,
// and destroying m_child needs the full type.
ReportElement::~ReportElement() = default;

void ReportElement::setCaption(const QString& caption) {
    // An unchanged caption leaves the band's revision alone, so setting the same text for row
    // after row does not count as a change.
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_band->touch();
}

void ReportElement::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_band->touch();
}

// Pictures are not compared, so setting an equal one still raises the revision.
void ReportElement::setPicture(const QImage& picture) {
    m_picture = picture;
    m_band->touch();
}

ReportBand::ReportBand(const BandDesign& design)
    : m_design(&design)
    , m_visible(design.visible) {
    m_elements.reserve(design.elements.size());
    // Elements sit behind unique_ptr, so the raw pointers later stored in the name index stay
    // valid wherever the vector keeps its slots.
    for (const ElementDesign& element : design.elements)
        m_elements.push_back(std::make_unique<ReportElement>(element, *this));
}

void ReportBand::fireBeforePrint() {
    if (m_beforePrint)
        m_beforePrint(*this);
}

namespace {

// Takes the optional by reference because the band keeps the address of the BandDesign inside it;
// a copy would be gone on return.
std::unique_ptr<ReportBand> makeBand(const std::optional<BandDesign>& design) {
    return design ? std::make_unique<ReportBand>(*design) : nullptr;
}

} // namespace

ReportInstance::ReportInstance(std::shared_ptr<const ReportDesign> design)
    : m_design(std::move(design))
    , m_pageHeader(makeBand(m_design->pageHeader))
    , m_title(makeBand(m_design->title))
    , m_detail(makeBand(m_design->detail))
    , m_summary(makeBand(m_design->summary))
    , m_pageFooter(makeBand(m_design->pageFooter)) {
    for (const GroupDesign& group : m_design->groups) {
        m_groupHeaders.push_back(std::make_unique<ReportBand>(group.header));
        m_groupFooters.push_back(std::make_unique<ReportBand>(group.footer));
    }
    // Has to come last: it walks bands(), which reads the group vectors filled just above.
    index(*this);
}

ReportInstance::~ReportInstance() = default;

// Groups follow the page footer, header and footer in pairs from the outermost level, so this is
// not the print order.
std::vector<ReportBand*> ReportInstance::bands() const {
    std::vector<ReportBand*> result;
    for (ReportBand* band :
         {m_pageHeader.get(), m_title.get(), m_detail.get(), m_summary.get(), m_pageFooter.get()}) {
        if (band)
            result.push_back(band);
    }
    for (std::size_t i = 0; i < m_groupHeaders.size(); ++i) {
        result.push_back(m_groupHeaders[i].get());
        result.push_back(m_groupFooters[i].get());
    }
    return result;
}

// Enters the names below this report into the owner's tables, recursing with the same owner.
// Unnamed objects are left out. QHash::insert replaces, so of two equal names the one visited last
// is found: a group header's element wins over a detail element of the same name.
void ReportInstance::index(ReportInstance& owner) {
    for (ReportBand* band : bands()) {
        if (!band->name().isEmpty())
            owner.m_bandsByName.insert(band->name(), band);
        for (const auto& element : band->elements()) {
            if (!element->name().isEmpty())
                owner.m_elementsByName.insert(element->name(), element.get());
            if (element->subReport())
                element->subReport()->index(owner);
        }
    }
}

ReportElement* ReportInstance::findElement(const QString& name) const {
    // QHash::value gives a default-constructed pointer, which is null, for an unknown name.
    return m_elementsByName.value(name);
}

ReportBand* ReportInstance::findBand(const QString& name) const {
    return m_bandsByName.value(name);
}

ReportElement& ReportInstance::element(const QString& name) const {
    if (ReportElement* found = findElement(name))
        return *found;
    throw ReportError(u"The report \"%1\" has no element named \"%2\"."_s.arg(this->name(), name));
}

ReportBand& ReportInstance::band(const QString& name) const {
    if (ReportBand* found = findBand(name))
        return *found;
    throw ReportError(u"The report \"%1\" has no band named \"%2\"."_s.arg(this->name(), name));
}

void ReportInstance::fireBeforePrint() {
    if (m_beforePrint)
        m_beforePrint(*this);
}

// The search goes on into the children after a match, so one call can bind a parent and its child
// reports to the same pipeline. The name is compared case-sensitively, and null unbinds.
void ReportInstance::setPipeline(const QString& name, DataPipeline* pipeline) {
    if (m_design->pipeline == name)
        m_pipeline = pipeline;
    for (ReportBand* band : bands()) {
        for (const auto& element : band->elements()) {
            if (element->subReport())
                element->subReport()->setPipeline(name, pipeline);
        }
    }
}

} // namespace korva
