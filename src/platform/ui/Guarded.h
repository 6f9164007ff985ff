// The one road by which Qt slots run module code: errors end in the standard error box.
#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace korva {

/// Shows a handler's failure over context: nothing for a SilentAbort, the message of a
/// DatabaseError or of any other exception in the standard error box.
void reportHandlerError(QWidget* context, std::exception_ptr error);

/// Runs an event handler. A SilentAbort ends it quietly; any other exception is shown in the
/// standard error box and goes no further, so the window stays open.
template <typename Handler> void guarded(QWidget* context, Handler&& handler) {
    try {
        std::invoke(std::forward<Handler>(handler));
    } catch (...) {
        reportHandlerError(context, std::current_exception());
    }
}

namespace detail {

/// Calls handler with the signal's arguments when it takes them, else with none. A function
/// of its own rather than a branch inside the slot's lambdas: clang would compile both
/// branches there.
template <typename Handler, typename... Args>
void callWithSignalArguments(const Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args&&...>)
        std::invoke(handler, std::forward<Args>(args)...);
    else
        std::invoke(handler);
}

} // namespace detail

/// Connects signal to handler, run through guarded() with context as the error box's parent.
/// The handler takes the signal's arguments or none; the connection ends with context.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, QWidget* context,
                                       Handler handler) {
    return QObject::connect(
        sender, signal, context, [context, handler = std::move(handler)](auto&&... args) {
            guarded(context, [&] {
                detail::callWithSignalArguments(handler, std::forward<decltype(args)>(args)...);
            });
        });
}

} // namespace korva
