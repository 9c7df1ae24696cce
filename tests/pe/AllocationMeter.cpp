/*
 * Replaces the global operator new and delete so that each block passes through Allocate and Free,
 * which keep process-wide atomic counters. A meter holds no data of its own: its constructor
 * resets the shared counters, and its methods read them. Starting a second meter therefore
 * restarts the counts of the first.
 */
#include "tests/pe/AllocationMeter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace morvane::pe::test {

namespace {

// Each block carries its size in front, so delete knows what it frees even
// where the compiler does not pass the size.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::uint64_t> live{0};
std::atomic<std::uint64_t> total{0};
std::atomic<std::uint64_t> peak{0};
std::atomic<std::uint64_t> base{0};

// The counters take the size asked for, without the header. The header is as long as the strictest
// fundamental alignment, so the address returned stays as well aligned as malloc's.
void* Allocate(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr)
        return nullptr;
    *static_cast<std::size_t*>(block) = size;
    const std::uint64_t now = live.fetch_add(size) + size;
    total.fetch_add(size);
    std::uint64_t seen = peak.load();
    // A failed exchange reloads `seen`, so the loop ends once this peak is stored or another
    // thread has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Free(void* p) noexcept {
    if (p == nullptr)
        return;
    // Steps back to the address malloc returned, where the size also lies.
    void* block = static_cast<char*>(p) - kHeader;
    live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

} // namespace

AllocationMeter::AllocationMeter() {
    // With 1000 bytes live here and 1500 at the highest point, peakBytes gives 500.
    base = live.load();
    peak = base.load();
    total = 0;
}

AllocationMeter::~AllocationMeter() = default;

std::uint64_t AllocationMeter::peakBytes() const {
    return peak.load() - base.load();
}

std::uint64_t AllocationMeter::totalBytes() const {
    return total.load();
}

} // namespace morvane::pe::test

// The replaceable global allocation functions; the array, nothrow and sized
// forms of the standard library forward to these.
void* operator new(std::size_t size) {
    if (void* p = morvane::pe::test::Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return morvane::pe::test::Allocate(size);
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return morvane::pe::test::Allocate(size);
}

void operator delete(void* p) noexcept {
    morvane::pe::test::Free(p);
}

// The size passed in is ignored, since the header already holds it.
void operator delete(void* p, std::size_t) noexcept {
    morvane::pe::test::Free(p);
}

void operator delete[](void* p) noexcept {
    morvane::pe::test::Free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    morvane::pe::test::Free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    morvane::pe::test::Free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    morvane::pe::test::Free(p);
}
