// Where module code meets the host: no exception leaves an exported function.
#pragma once

#include <functional>

namespace korva {

/// Runs the work of the export `exportName`. Returns 0 when it succeeds, 1 when it throws:
/// the error's message is then kept for lastExportError() and printed on standard error (a
/// silent abort keeps an empty message and prints nothing). A success empties the message.
int runExport(const char* exportName, const std::function<void()>& work) noexcept;

/// The message of the last failed export as UTF-8, empty after a successful one; valid until
/// the next export call.
const char* lastExportError() noexcept;

} // namespace korva
