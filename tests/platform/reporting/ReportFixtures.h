// Fixture templates and hand-made rows shared by the report engine tests.
#pragma once

#include "platform/reporting/engine/MemoryPipeline.h"
#include "platform/reporting/template/TemplateModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korva::test {

QString fixture(const QString& name);

/// Loads a fixture template, optionally changing a copy of its design first.
std::shared_ptr<const ReportDesign>
loadFixture(const QString& name, const std::function<void(ReportDesign&)>& change = {});

/// Rows of the grouped fixture: columns A, B, N (texts) and V (a float or null).
struct Row {
    const char* a;
    const char* b;
    const char* n;
    std::optional<double> v;
};
MemoryPipeline groupedRows(const std::vector<Row>& rows);

} // namespace korva::test
