// The template loader over any bytes: a template is read or refused with a TemplateError.
#include "platform/reporting/template/ReportError.h"
#include "platform/reporting/template/TemplateLoader.h"

#include <cstddef>
#include <cstdint>

using namespace korva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        // Includes resolve in a folder that holds none: only the bytes given are read.
        TemplateLoader::loadFromData(json, QStringLiteral("/nonexistent/fuzz/template.json"));
    } catch (const TemplateError&) {
    }
    return 0;
}
