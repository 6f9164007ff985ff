// The output devices, found by type name.
#pragma once

#include "platform/reporting/page/OutputDevice.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korva {

struct DeviceOptions {
    /// The file to write; for PNG "%1" stands for the page's position (1, 2, ...), and without
    /// it "-N" goes before the extension.
    QString fileName;
    /// Resolution of raster output.
    int dotsPerInch = 150;
};

/// Devices by type name ("PDF", "PNG", "Archive"; "Printer" from the print library). Devices are
/// added by explicit calls, never by static initialisation.
class DeviceRegistry {
public:
    using Factory = std::function<std::unique_ptr<OutputDevice>(const DeviceOptions&)>;

    /// PDF, PNG and page archive.
    static DeviceRegistry standard();

    void add(const QString& type, Factory factory);
    /// Throws ReportError for an unknown type.
    std::unique_ptr<OutputDevice> create(const QString& type, const DeviceOptions& options) const;
    QStringList types() const { return m_factories.keys(); }

private:
    QMap<QString, Factory> m_factories;
};

} // namespace korva
