// Where module code meets the host: no exception leaves an exported function.
#include "ExportBoundary.h"

#include "platform/core/Errors.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <string>

namespace korva {

namespace {

// Everything runs on the host's calling thread: no lock.
std::string& lastError() {
    static std::string text;
    return text;
}

/// The message of the exception in flight; empty for a silent abort.
std::string currentErrorMessage() {
    try {
        throw;
    } catch (const SilentAbort&) {
        return {};
    } catch (const Error& error) {
        return error.message().toStdString();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

int runExport(const char* exportName, const std::function<void()>& work) noexcept {
    try {
        lastError().clear();
        work();
        return 0;
    } catch (...) {
        try {
            lastError() = currentErrorMessage();
        } catch (...) {
            lastError().clear(); // out of memory while keeping the message
        }
        if (!lastError().empty())
            std::fprintf(stderr, "mapeamento_desossa: %s failed: %s\n", exportName,
                         lastError().c_str());
        return 1;
    }
}

const char* lastExportError() noexcept {
    return lastError().c_str();
}

} // namespace korva
