// Runs work(0) … work(n − 1) on worker threads and hands the results back in
// index order. At most `window` results wait to be taken, so memory stays
// bounded however far the workers could run ahead. An exception thrown by
// work(i) is rethrown by Take(i), in order, on the taking thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace morvane {

template <typename Result> class OrderedWork {
public:
    OrderedWork(std::size_t n, std::function<Result(std::size_t)> work, unsigned threads,
                std::size_t window)
        : n_(n), work_(std::move(work)), window_(std::max<std::size_t>(window, 1)),
          slots_(std::min(n, window_)) {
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
        changed_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    // The result of work(i); i must be the next index not yet taken.
    Result Take(std::size_t i) {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[i % slots_.size()];
        changed_.wait(lock, [&] { return slot.done; });
        std::optional<Result> result = std::move(slot.result);
        const std::exception_ptr error = slot.error;
        slot = Slot{};
        taken_ = i + 1;
        lock.unlock();
        changed_.notify_all();
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*result);
    }

private:
    struct Slot {
        bool done = false;
        std::optional<Result> result;
        std::exception_ptr error;
    };

    void Run() {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex_);
                // Claim the next index once its slot is free (within the window).
                changed_.wait(lock,
                              [&] { return stopping_ || next_ >= n_ || next_ < taken_ + window_; });
                if (stopping_ || next_ >= n_) {
                    return;
                }
                i = next_++;
            }
            Slot done;
            done.done = true;
            try {
                done.result.emplace(work_(i));
            } catch (...) {
                done.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex_);
                slots_[i % slots_.size()] = std::move(done);
            }
            changed_.notify_all();
        }
    }

    const std::size_t n_;
    const std::function<Result(std::size_t)> work_;
    const std::size_t window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace morvane
