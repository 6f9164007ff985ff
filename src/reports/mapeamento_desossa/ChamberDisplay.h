// How the report's lines name the cold chamber.
#pragma once

namespace korva {

/// The form's chamber display mode (the item index of rdgModoExibicaoCamara): by number with
/// the template ppRelatorio, or by description with ppRelatorio2.
enum class ChamberDisplay { Code = 0, Description = 1 };

} // namespace korva
