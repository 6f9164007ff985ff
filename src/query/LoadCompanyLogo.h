// The current company's logo, for the report headers.
#pragma once

#include <QImage>

#include <optional>

namespace korva {

class Connection;

/// The logo (a Windows bitmap) of the session's current company, read on `connection`
/// (opened on demand). Never throws: no row, a null logo, bytes that are not a bitmap or any
/// error give nothing, and the report then prints without a logo.
std::optional<QImage> LoadCompanyLogo(Connection& connection);

} // namespace korva
