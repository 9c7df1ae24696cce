/*
 * Serves enlarged tile pictures from a byte-bounded cache that one worker thread fills. A Get that
 * misses queues a request; Work takes the newest, decodes it outside the lock and posts the result
 * to the receiver's thread, where Deliver stores it and calls the callback. The cache maps belong
 * to that thread and need no lock, while the queue, the flags and the generation are shared under
 * the mutex.
 */
#include "app/ZoomTiles.h"

#include "app/catalogue/SourceFile.h"
#include "pe/IconReader.h"

#include <QMetaObject>

namespace morvane {

// The worker starts inside the initializer list, so worker_ must stay the last member: Work uses
// the mutex, the queue and the flags at once.
ZoomTiles::ZoomTiles(QObject* receiver, std::function<void()> arrived, std::size_t maxBytes)
    : receiver_(receiver), arrived_(std::move(arrived)), maxBytes_(maxBytes),
      worker_([this] { Work(); }) {}

ZoomTiles::~ZoomTiles() {
    *alive_ = false;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    // Waits for a decode in progress; its posted result then finds alive_ false or gone and
    // touches nothing.
    worker_.join();
}

// A 128 × 128 picture counts 128 * 128 * 5 + 256 = 82,176 bytes, so the default bound holds 1,224
// of them.
std::size_t ZoomTiles::BytesOf(const PngImage* image) {
    // Pixels and alpha, plus what a picture costs however small.
    return image ? static_cast<std::size_t>(image->Width()) *
                           static_cast<std::size_t>(image->Height()) * 5 +
                       256
                 : 64;
}

std::shared_ptr<const PngImage> ZoomTiles::Get(std::size_t entry, const QByteArray& localPath,
                                               std::uint16_t index, int pixels) {
    const Key key{entry, pixels};
    if (const auto known = kept_.find(key); known != kept_.end()) {
        recency_.splice(recency_.begin(), recency_, known->second.used);
        return known->second.image;
    }
    if (asked_.insert(key).second) {
        const std::lock_guard lock(mutex_);
        waiting_.push_front({key, localPath, index, generation_});
        if (waiting_.size() > kMaxWaiting) {
            // Forgetting the dropped key lets a later Get ask for it again.
            asked_.erase(waiting_.back().key);
            waiting_.pop_back();
        }
        wake_.notify_one();
    }
    return nullptr;
}

void ZoomTiles::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (stop_) {
                return;
            }
            request = std::move(waiting_.front());
            waiting_.pop_front();
            busy_ = true;
        }
        auto image = std::make_shared<PngImage>();
        const bool decoded = SourceFile(request.localPath)
                                 .DecodeBestPng(image.get(), request.index, request.key.pixels);
        // A group whose largest entry is the catalogue's size gives nothing
        // sharper than the tile has.
        std::shared_ptr<const PngImage> result;
        if (decoded && image->Width() > pe::kLargeIconSize) {
            result = std::move(image);
        }
        const std::weak_ptr<bool> alive = alive_;
        QMetaObject::invokeMethod(
            receiver_,
            [this, alive, key = request.key, generation = request.generation,
             result = std::move(result)]() mutable {
                if (const auto living = alive.lock(); living && *living) {
                    Deliver(key, generation, std::move(result));
                }
            },
            Qt::QueuedConnection);
    }
}

void ZoomTiles::Deliver(const Key& key, std::uint64_t generation,
                        std::shared_ptr<const PngImage> image) {
    {
        const std::lock_guard lock(mutex_);
        // A result from before Clear must leave asked_ alone, as the same key may have been asked
        // for again since.
        if (generation != generation_) {
            return;
        }
    }
    asked_.erase(key);
    bytes_ += BytesOf(image.get());
    recency_.push_front(key);
    // A null image is kept too, so a tile with nothing sharper is not decoded on every Get.
    kept_[key] = Kept{std::move(image), recency_.begin()};
    // The picture just delivered stays even when it alone exceeds the bound.
    while (bytes_ > maxBytes_ && recency_.size() > 1) {
        const Key oldest = recency_.back();
        recency_.pop_back();
        const auto it = kept_.find(oldest);
        bytes_ -= BytesOf(it->second.image.get());
        kept_.erase(it);
    }
    if (arrived_) {
        arrived_();
    }
}

void ZoomTiles::Clear() {
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        waiting_.clear();
    }
    kept_.clear();
    recency_.clear();
    asked_.clear();
    bytes_ = 0;
}

std::size_t ZoomTiles::KeptBytes() const {
    return bytes_;
}

void ZoomTiles::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Idle means the last result was posted, not yet delivered.
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

} // namespace morvane
