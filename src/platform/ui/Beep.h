// The default system beep that refused input sounds.
#pragma once

#include <functional>

namespace korva {

/// Sounds the system beep (or calls the hook set by setBeepHook).
void beep();

using BeepHook = std::function<void()>;
/// Replaces the beep and returns the previous hook; an empty hook restores the system beep.
BeepHook setBeepHook(BeepHook hook);

} // namespace korva
