// Where a queue's work runs best on this machine.
#include "platform/core/OrderedWorkQueue.h"

#include <QThread>

namespace korva {

QueueThread workerWhenSecondCore() {
    return QThread::idealThreadCount() > 1 ? QueueThread::WorkerThread : QueueThread::CallerThread;
}

} // namespace korva
