// The worker pool under the catalogue's load: results in index order whatever
// the batch, errors where they happened, and never more in flight than the
// window allows.
#include "core/OrderedWork.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace morvane {
namespace {

struct PoolCase {
    std::size_t n;
    unsigned threads;
    std::size_t window;
    std::size_t batch;
};

TEST(OrderedWork, HandsBackEveryResultInOrderWithinTheWindow) {
    for (const PoolCase& c :
         {PoolCase{0, 2, 4, 1}, PoolCase{1, 2, 4, 8}, PoolCase{100, 2, 4, 1},
          PoolCase{100, 2, 32, 16}, PoolCase{37, 3, 10, 4}, PoolCase{50, 4, 3, 16}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " batch " << c.batch);
        std::atomic<std::size_t> started{0};
        std::atomic<std::size_t> taken{0};
        std::atomic<bool> overran{false};
        OrderedWork<std::unique_ptr<std::size_t>> work(
            c.n,
            [&](std::size_t i) {
                ++started;
                if (i > taken + c.window) { // the count here lags the pool's by one
                    overran = true;
                }
                return std::make_unique<std::size_t>(i * i);
            },
            c.threads, c.window, c.batch);
        for (std::size_t i = 0; i < c.n; ++i) {
            const std::unique_ptr<std::size_t> result = work.Take(i);
            ASSERT_EQ(*result, i * i);
            ++taken;
        }
        EXPECT_EQ(started, c.n);
        EXPECT_FALSE(overran) << "an index was started beyond the window";
    }
}

TEST(OrderedWork, AnErrorIsRethrownAtItsOwnIndexAndTheRestGoOn) {
    OrderedWork<int> work(
        20,
        [](std::size_t i) {
            if (i == 5 || i == 13) {
                throw std::runtime_error("item " + std::to_string(i));
            }
            return static_cast<int>(i);
        },
        2, 8, 4);
    for (std::size_t i = 0; i < 20; ++i) {
        if (i == 5 || i == 13) {
            EXPECT_THROW(work.Take(i), std::runtime_error);
        } else {
            EXPECT_EQ(work.Take(i), static_cast<int>(i));
        }
    }
}

// A worker claims a whole batch or nothing: each claim starts on a multiple
// of the batch, however slowly the results are taken.
TEST(OrderedWork, WorkersClaimWholeBatchesOnly) {
    constexpr std::size_t kN = 96;
    constexpr std::size_t kBatch = 4;
    std::mutex mutex;
    std::map<std::thread::id, std::vector<std::size_t>> byThread;
    {
        OrderedWork<int> work(
            kN,
            [&](std::size_t i) {
                const std::lock_guard lock(mutex);
                byThread[std::this_thread::get_id()].push_back(i);
                return static_cast<int>(i);
            },
            3, 10, kBatch);
        for (std::size_t i = 0; i < kN; ++i) {
            // A slow taker frees one slot at a time.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_EQ(work.Take(i), static_cast<int>(i));
        }
    }
    for (const auto& [thread, indices] : byThread) {
        for (std::size_t j = 0; j < indices.size(); ++j) {
            if (indices[j] % kBatch != 0) {
                ASSERT_GT(j, 0u);
                EXPECT_EQ(indices[j - 1], indices[j] - 1) << "index " << indices[j];
            }
        }
    }
}

TEST(OrderedWork, StopsWithoutTakingEverything) {
    std::atomic<std::size_t> started{0};
    {
        OrderedWork<int> work(
            1000, [&](std::size_t) { return static_cast<int>(++started); }, 2, 8, 4);
        static_cast<void>(work.Take(0));
    }
    EXPECT_LE(started, 9u) << "no more than the window beyond the one taken";
}

} // namespace
} // namespace morvane
