// Work done on items in the order they are given: on a worker thread while the caller goes on,
// or on the caller's own thread.
#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace korva {

/// Where a queue works on its items.
enum class QueueThread { CallerThread, WorkerThread };

/// A worker thread when the machine has a second core, where it runs beside the caller; else
/// the caller's thread, since a worker on a single core only adds switches.
QueueThread workerWhenSecondCore();

/// Items go in with push() and come out worked on, in the same order, with takeFront(); the
/// work is the same on either thread, so the results are too. The worker, when there is one,
/// lives as long as the queue: it is started by the constructor and joined by the destructor,
/// after the item it is working on (the items it has not started are dropped), so that work that
/// fails or is abandoned leaves no thread behind. What the work throws is kept with its item and
/// thrown by takeFront(); the work goes on with the next item.
template <class Item> class OrderedWorkQueue {
public:
    using Work = std::function<void(Item&)>;

    /// `work` is done on one item at a time, in push order. A worker that cannot be started
    /// leaves the work on the caller's thread.
    OrderedWorkQueue(QueueThread where, Work work)
        : m_work(std::move(work)) {
        if (where == QueueThread::WorkerThread) {
            try {
                m_worker = std::thread([this] { workInOrder(); });
            } catch (const std::system_error&) {
                // No thread to be had (a process at its limit): the caller does the work.
            }
        }
    }

    ~OrderedWorkQueue() {
        if (!m_worker.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_queued.notify_one();
        m_worker.join();
    }

    OrderedWorkQueue(const OrderedWorkQueue&) = delete;
    OrderedWorkQueue& operator=(const OrderedWorkQueue&) = delete;

    /// Whether a worker thread does the work.
    bool hasWorker() const { return m_worker.joinable(); }

    /// Queues `item`; on the caller's thread, works on it at once.
    void push(Item item) {
        if (!hasWorker()) {
            Job& job = m_jobs.emplace_back(std::move(item));
            run(job);
            job.done = true;
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.emplace_back(std::move(item));
        }
        m_queued.notify_one();
    }

    /// Items pushed and not yet taken.
    qsizetype size() const {
        const std::lock_guard lock(m_mutex);
        return qsizetype(m_jobs.size());
    }

    /// True when the oldest item is worked on, so takeFront() will not wait.
    bool frontReady() const {
        const std::lock_guard lock(m_mutex);
        return !m_jobs.empty() && m_jobs.front().done;
    }

    /// The oldest item, worked on; waits until the worker is done with it, and throws what the
    /// work threw on it. Call only when size() > 0.
    Item takeFront() { return takeFront(std::chrono::milliseconds(0), {}); }

    /// Like takeFront(), calling `whileWaiting` on the caller's thread, without the queue's lock,
    /// every `interval` that it waits.
    Item takeFront(std::chrono::milliseconds interval, const std::function<void()>& whileWaiting) {
        std::unique_lock lock(m_mutex);
        while (!m_jobs.front().done) {
            if (!whileWaiting) {
                m_worked.wait(lock, [this] { return m_jobs.front().done; });
                break;
            }
            if (m_worked.wait_for(lock, interval, [this] { return m_jobs.front().done; }))
                break;
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        if (job.error)
            std::rethrow_exception(job.error);
        return std::move(job.item);
    }

private:
    struct Job {
        explicit Job(Item&& given)
            : item(std::move(given)) {}
        Item item;
        std::exception_ptr error;
        bool done = false;
    };

    void run(Job& job) {
        try {
            m_work(job.item);
        } catch (...) {
            job.error = std::current_exception();
        }
    }

    void workInOrder() {
        // The worker takes one job at a time, in order, so the first job not done is the next.
        const auto nextJob = [this]() -> Job* {
            for (Job& job : m_jobs)
                if (!job.done)
                    return &job;
            return nullptr;
        };
        std::unique_lock lock(m_mutex);
        for (;;) {
            Job* job = nullptr;
            m_queued.wait(lock, [&] { return m_stopping || (job = nextJob()) != nullptr; });
            if (m_stopping)
                return;
            lock.unlock();
            run(*job);
            lock.lock();
            job->done = true;
            m_worked.notify_one();
        }
    }

    Work m_work;
    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_worked;
    /// Jobs in push order; the worker takes the first not done. Elements keep their address
    /// while others are added or taken, so the worker works on one outside the lock.
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace korva
