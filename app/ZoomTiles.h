// Tile pictures larger than the catalogue's 32 px images, for the zoomed tile
// sizes and for plain tiles and details rows on a display of a higher pixel
// ratio: each drawn from the group entry that best fits the device size,
// read on a worker thread as tiles come into view. Until a picture arrives
// the tile shows the 32 px image; when one does, `arrived` runs on the UI
// thread. The pictures kept are bounded in bytes (never one per icon), and
// requests waiting are bounded too, the newest first: they are the tiles in
// view now.
#pragma once

#include "platform/graphics/PngImage.h"

#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace morvane {

class ZoomTiles {
public:
    // The zoom steps: the tile picture's width in pixels; the first is the plain one.
    static constexpr int kSteps[] = {32, 48, 64, 96, 128};
    static constexpr int kStepCount = 5;
    // Pictures kept at most, in bytes of their pixels.
    static constexpr std::size_t kMaxBytes = 96u << 20;
    // Requests waiting at most; older ones are dropped (their tiles scrolled away).
    static constexpr std::size_t kMaxWaiting = 1024;

    // `receiver` owns the callback's thread (the UI thread); `maxBytes`
    // bounds the pictures kept.
    ZoomTiles(QObject* receiver, std::function<void()> arrived, std::size_t maxBytes = kMaxBytes);
    ~ZoomTiles();
    ZoomTiles(const ZoomTiles&) = delete;
    ZoomTiles& operator=(const ZoomTiles&) = delete;

    // The picture of catalogue entry `entry` (icon `index` of the file at
    // `localPath`) `pixels` wide, or nullptr while it is being read (asked
    // for here) or when nothing better than the 32 px image can be had.
    std::shared_ptr<const PngImage> Get(std::size_t entry, const QByteArray& localPath,
                                        std::uint16_t index, int pixels);
    // Forgets every picture and waiting request (a new catalogue).
    void Clear();
    // Bytes of the pictures kept.
    std::size_t KeptBytes() const;
    // Waits until no request is waiting or being read (for tests).
    void WaitIdle();

private:
    struct Key {
        std::size_t entry;
        int pixels;
        auto operator<=>(const Key&) const = default;
    };
    struct Request {
        Key key;
        QByteArray localPath;
        std::uint16_t index;
        std::uint64_t generation;
    };
    struct Kept {
        std::shared_ptr<const PngImage> image; // nullptr: nothing sharper
        std::list<Key>::iterator used;
    };
    void Work();
    void Deliver(const Key& key, std::uint64_t generation, std::shared_ptr<const PngImage> image);
    static std::size_t BytesOf(const PngImage* image);

    QObject* receiver_;
    std::function<void()> arrived_;
    // UI thread only.
    std::map<Key, Kept> kept_;
    std::list<Key> recency_; // most recently used first
    std::size_t bytes_ = 0;
    std::size_t maxBytes_;
    std::set<Key> asked_;
    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread worker_;
};

} // namespace morvane
