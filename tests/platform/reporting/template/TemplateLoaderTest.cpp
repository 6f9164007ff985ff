/*
 * Loads report templates from JSON fixtures and checks both the design that comes out and the
 * errors that bad input raises. The first test walks one loaded design from its settings through
 * bands and groups down to a child report, to see how included files are merged. The others run
 * from a table: each case names a fixture or carries its JSON inline, and states the file, the
 * path and a part of the problem that the TemplateError must report.
 */
#include "platform/reporting/template/TemplateLoader.h"

#include "ReportFixtures.h"
#include "ReportPages.h"
#include "platform/reporting/template/ReportError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

// Returns the first element of that name, or null when the band has none. The pointer leads into
// the band's own list, so it is good only while the design lives and that list is unchanged.
const ElementDesign* findElement(const BandDesign& band, const QString& name) {
    for (const ElementDesign& element : band.elements) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

TEST(TemplateLoaderTest, IncludesMergeOverridesSpliceListsAndRenameObjects) {
    const auto design = TemplateLoader::load(fixture(u"twin.json"_s));

    EXPECT_EQ(design->name, u"twin"_s);
    EXPECT_EQ(design->pipeline, u"rows"_s);
    EXPECT_EQ(design->settings.paperMm, QSizeF(100, 60));
    // Override of one key keeps the rest of the included band.
    ASSERT_TRUE(design->pageHeader);
    EXPECT_DOUBLE_EQ(design->pageHeader->height, 10.0);
    EXPECT_EQ(design->pageHeader->name, u"pageHeader"_s);
    // The label answers to its new name only; finding the old one too would mean the element was
    // added beside the included one instead of renamed.
    EXPECT_TRUE(findElement(*design->pageHeader, u"twinLabel"_s));
    EXPECT_FALSE(findElement(*design->pageHeader, u"headerLabel"_s));
    ASSERT_EQ(design->groups.size(), 2u);
    EXPECT_EQ(design->groups[1].header.name, u"twinHeaderB"_s);
    EXPECT_TRUE(design->groups[0].reprintHeader);

    // The summary's list splices a shared file and includes the legend as a child report.
    ASSERT_TRUE(design->summary);
    const auto& summary = design->summary->elements;
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0].caption, u"Total"_s);
    EXPECT_TRUE(summary[0].text.font.bold);
    EXPECT_EQ(summary[1].kind, ElementKind::Total);
    // The kind is checked first because only then is subReport followed. The child is a complete
    // design of its own, with its own pipeline, title and detail band.
    ASSERT_EQ(summary[2].kind, ElementKind::SubReport);
    EXPECT_EQ(summary[2].subReport->pipeline, u"legend"_s);
    ASSERT_TRUE(summary[2].subReport->title);
    EXPECT_EQ(summary[2].subReport->title->elements[0].caption, u"Legend"_s);
    EXPECT_TRUE(summary[2].subReport->detail->elements[1].text.blankWhenZero);
}

// A null json means that the fixture itself is loaded. The error file is compared by its ending,
// the path in full and the problem as a fragment, so a message can be reworded around the fragment
// without breaking a case.
struct LoaderErrorCase {
    const char* name;
    const char* file; // a fixture, or "inline.json" for the json below
    const char* json;
    const char* errorFile;
    const char* errorPath;
    const char* problem;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages, not the bytes of the struct.
void PrintTo(const LoaderErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class TemplateLoaderErrorTest : public ::testing::TestWithParam<LoaderErrorCase> {};

TEST_P(TemplateLoaderErrorTest, ErrorsNameTheFileThePathAndTheProblem) {
    const LoaderErrorCase& c = GetParam();
    // Inline cases get a fixture path as well, since the loader reports errors under the file name
    // it is given.
    const QString file = fixture(QString::fromUtf8(c.file));
    try {
        if (c.json)
            TemplateLoader::loadFromData(QByteArray(c.json), file);
        else
            TemplateLoader::load(file);
        // Reached only when loading succeeds. FAIL records the failure and returns from the test;
        // an exception of another type is not caught below and fails the test by itself.
        FAIL() << "expected a TemplateError";
    } catch (const TemplateError& error) {
        // The file at fault can differ from the one loaded: loading cycle-a.json is reported in
        // cycle-b.json, where the include closes the circle.
        EXPECT_TRUE(error.file().endsWith(QString::fromUtf8(c.errorFile)))
            << error.file().toStdString();
        // An empty path is a real expectation: invalid JSON, an unknown reset group and a name
        // used twice are reported for the file, without a place in it.
        EXPECT_EQ(error.path(), QString::fromUtf8(c.errorPath));
        EXPECT_TRUE(error.problem().contains(QString::fromUtf8(c.problem)))
            << error.message().toStdString();
    }
}

// The lambda at the end turns each case's name into the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLoaderErrorTest,
    ::testing::Values(
        LoaderErrorCase{"misspelt_value_in_spliced_file", "bad-element.json", nullptr,
                        "bad-elements.json", "bands.detail.elements[2].align", "\"rigth\""},
        LoaderErrorCase{"include_cycle", "cycle-a.json", nullptr, "cycle-b.json", "include",
                        "includes itself"},
        LoaderErrorCase{"missing_include", "inline.json", R"({"include": "nope.json"})",
                        "inline.json", "include", "cannot read"},
        LoaderErrorCase{"invalid_json", "inline.json", R"({"name": )", "inline.json", "",
                        "invalid JSON"},
        LoaderErrorCase{"unknown_band_setting", "inline.json",
                        R"({"bands": {"detail": {"height": 5, "colour": 1}}})", "inline.json",
                        "bands.detail.colour", "unknown setting"},
        LoaderErrorCase{
            "short_box", "inline.json",
            R"({"bands": {"detail": {"height": 5, "elements": [{"kind": "label", "box": [1, 2]}]}}})",
            "inline.json", "bands.detail.elements[0].box", "[left, top, width, height]"},
        LoaderErrorCase{
            "reset_by_unknown_group", "inline.json",
            R"({"bands": {"summary": {"height": 5, "elements": [{"kind": "total", "total": "sum", "column": "V", "resetGroup": "X", "box": [0, 0, 5, 4]}]}}})",
            "inline.json", "", "not a group"},
        LoaderErrorCase{
            "name_used_twice", "inline.json",
            R"({"bands": {"detail": {"name": "x", "height": 5, "elements": [{"kind": "label", "name": "x", "box": [0, 0, 5, 4]}]}}})",
            "inline.json", "", "more than one"},
        LoaderErrorCase{
            "sub_report_in_fixed_band", "inline.json",
            R"({"bands": {"summary": {"height": 5, "elements": [{"kind": "subReport", "box": [0, 0, 5, 4], "report": {}}]}}})",
            "inline.json", "bands.summary.elements[0]", "grows"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
