// Acting on a modal window from inside its own event loop, as a user would.
#include "ModalWindow.h"

#include <QApplication>

namespace korva::test {

std::unique_ptr<QTimer> whenModalWidget(const char* className,
                                        std::function<void(QWidget&)> action) {
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(10);
    QTimer* timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, className, action = std::move(action)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && modal->inherits(className)) {
                             timer->stop();
                             action(*modal);
                         }
                     });
    poll->start();
    return poll;
}

} // namespace korva::test
