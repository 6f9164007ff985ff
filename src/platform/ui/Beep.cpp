// The default system beep that refused input sounds.
#include "Beep.h"

#include <QApplication>

#include <utility>

namespace korva {
namespace {

BeepHook& hook() {
    static BeepHook current;
    return current;
}

} // namespace

void beep() {
    if (hook())
        hook()();
    else
        QApplication::beep();
}

BeepHook setBeepHook(BeepHook next) {
    return std::exchange(hook(), std::move(next));
}

} // namespace korva
