// Runs work(0) … work(n − 1) on worker threads and hands the results back in
// index order. At most `window` results wait to be taken, so memory stays
// bounded however far the workers could run ahead. A worker claims up to
// `batch` consecutive indices at a time and hands their results over
// together: where one item takes microseconds, handing each over alone would
// cost more than the item. A waiting worker is woken only when a whole batch
// of slots is free, so it never wakes to claim one index. An exception thrown
// by work(i) is rethrown by Take(i), in order, on the taking thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace morvane {

template <typename Result> class OrderedWork {
public:
    OrderedWork(std::size_t n, std::function<Result(std::size_t)> work, unsigned threads,
                std::size_t window, std::size_t batch = 1)
        : n_(n), work_(std::move(work)), window_(std::max<std::size_t>(window, 1)),
          batch_(std::clamp<std::size_t>(batch, 1, window_)), slots_(std::min(n, window_)) {
        const unsigned count = static_cast<unsigned>(
            std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(n, 1)));
        workers_.reserve(count);
        for (unsigned t = 0; t < count; ++t) {
            workers_.emplace_back([this] { Run(); });
        }
    }

    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Stops the workers after their current item; results not taken are dropped.
    ~OrderedWork() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        slotFreed_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    // The result of work(i); i must be the next index not yet taken.
    Result Take(std::size_t i) {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[i % slots_.size()];
        if (!slot.done) {
            awaited_ = i;
            resultReady_.wait(lock, [&] { return slot.done; });
            awaited_ = kNothingAwaited;
        }
        Slot taken = std::exchange(slot, Slot{});
        taken_ = i + 1;
        const bool workersWait = waitingWorkers_ > 0 && BatchIsFree();
        lock.unlock();
        if (workersWait) {
            slotFreed_.notify_all();
        }
        if (taken.error) {
            std::rethrow_exception(taken.error);
        }
        return std::move(*taken.result);
    }

private:
    struct Slot {
        bool done = false;
        std::optional<Result> result;
        std::exception_ptr error;
    };

    void Run() {
        std::vector<Slot> done;
        for (;;) {
            std::size_t first = 0;
            std::size_t count = 0;
            {
                std::unique_lock lock(mutex_);
                // Claim the next batch once all its slots are free (within the window).
                ++waitingWorkers_;
                slotFreed_.wait(lock, [&] { return stopping_ || next_ >= n_ || BatchIsFree(); });
                --waitingWorkers_;
                if (stopping_ || next_ >= n_) {
                    return;
                }
                first = next_;
                count = std::min(batch_, n_ - next_);
                next_ += count;
            }
            done.clear();
            done.resize(count);
            for (std::size_t j = 0; j < count; ++j) {
                done[j].done = true;
                try {
                    done[j].result.emplace(work_(first + j));
                } catch (...) {
                    done[j].error = std::current_exception();
                }
            }
            bool awaitedIsHere = false;
            {
                const std::lock_guard lock(mutex_);
                for (std::size_t j = 0; j < count; ++j) {
                    slots_[(first + j) % slots_.size()] = std::move(done[j]);
                }
                awaitedIsHere = awaited_ >= first && awaited_ - first < count;
            }
            if (awaitedIsHere) {
                resultReady_.notify_one();
            }
        }
    }

    // Whether the slots of the next batch (fewer at the end) are all free;
    // called with the mutex held.
    bool BatchIsFree() const {
        return next_ < n_ && taken_ + window_ - next_ >= std::min(batch_, n_ - next_);
    }

    static constexpr std::size_t kNothingAwaited = static_cast<std::size_t>(-1);

    const std::size_t n_;
    const std::function<Result(std::size_t)> work_;
    const std::size_t window_;
    const std::size_t batch_;
    std::mutex mutex_;
    std::condition_variable resultReady_; // the taker's
    std::condition_variable slotFreed_;   // the workers'
    std::vector<Slot> slots_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    std::size_t awaited_ = kNothingAwaited; // the index the taker waits for
    unsigned waitingWorkers_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace morvane
