/*
 * Maps a type name to a factory, so callers get an OutputDevice without naming its class.
 * standard() fills a registry with the built-in factories, add() extends it, and create() looks a
 * name up and runs its factory with the caller's options.
 */
#include "DeviceRegistry.h"

#include "PdfDevice.h"
#include "PngDevice.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/template/ReportError.h"

using namespace Qt::StringLiterals;

namespace korva {

DeviceRegistry DeviceRegistry::standard() {
    DeviceRegistry registry;
    registry.add(u"PDF"_s, [](const DeviceOptions& options) {
        return std::make_unique<PdfDevice>(options.fileName);
    });
    registry.add(u"PNG"_s, [](const DeviceOptions& options) {
        return std::make_unique<PngDevice>(options.fileName, options.dotsPerInch);
    });
    registry.add(u"Archive"_s, [](const DeviceOptions& options) {
        return std::make_unique<PageArchiveWriter>(options.fileName);
    });
    return registry;
}

// Adding a type that is already there replaces its factory.
void DeviceRegistry::add(const QString& type, Factory factory) {
    m_factories.insert(type, std::move(factory));
}

std::unique_ptr<OutputDevice> DeviceRegistry::create(const QString& type,
                                                     const DeviceOptions& options) const {
    // The match is exact, so "pdf" does not find "PDF"; the message then lists the known names in
    // QMap's sorted order.
    const auto found = m_factories.constFind(type);
    if (found == m_factories.constEnd())
        throw ReportError(u"There is no output device \"%1\" (known: %2)."_s.arg(
            type, m_factories.keys().join(u", "_s)));
    return (*found)(options);
}

} // namespace korva
