// The one road by which Qt slots run module code: errors end in the standard error box.
#include "Guarded.h"

#include "MessageBox.h"
#include "platform/core/Errors.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace korva {

void reportHandlerError(QWidget* context, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
    } catch (const Error& e) {
        showError(context, e.message());
    } catch (const std::exception& e) {
        showError(context, QString::fromUtf8(e.what()));
    } catch (...) {
        showError(context, u"Erro inesperado."_s);
    }
}

} // namespace korva
