#include "host/ExportBoundary.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace korva;

namespace {

struct Outcome {
    int status;
    std::string lastError;
    std::string stderrText;
};

Outcome run(const std::function<void()>& work) {
    testing::internal::CaptureStderr();
    const int status = runExport("DBSyncXE", work);
    return {status, lastExportError(), testing::internal::GetCapturedStderr()};
}

TEST(ExportBoundary, NothingEscapesAndTheMessageIsKeptAndPrinted) {
    const struct {
        const char* name;
        std::function<void()> work;
        int status;
        const char* message;
    } cases[] = {
        {"database error",
         [] { throw DatabaseError(QStringLiteral("ORA-12154: não resolvido"), {}, {}); }, 1,
         "ORA-12154: não resolvido"},
        {"file error", [] { throw IoError(QStringLiteral("cannot write log.txt")); }, 1,
         "cannot write log.txt"},
        {"any error of ours",
         [] { throw Error(QStringLiteral("o modelo não tem a banda \"detalhe\"")); }, 1,
         "o modelo não tem a banda \"detalhe\""},
        {"other exception", [] { throw std::runtime_error("no forms without widgets"); }, 1,
         "no forms without widgets"},
        {"not an exception class", [] { throw 42; }, 1, "unknown error"},
        {"silent abort", [] { throw SilentAbort(); }, 1, ""},
        {"success", [] {}, 0, ""},
    };
    for (const auto& c : cases) {
        run([] { throw std::runtime_error("an earlier failure"); });
        const Outcome outcome = run(c.work);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.lastError, c.message) << c.name;
        const std::string printed =
            *c.message ? std::string("mapeamento_desossa: DBSyncXE failed: ") + c.message + "\n"
                       : std::string();
        EXPECT_EQ(outcome.stderrText, printed) << c.name;
    }
}

} // namespace
