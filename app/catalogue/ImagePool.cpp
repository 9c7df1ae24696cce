/*
 * Keeps one copy of each distinct image by hashing its pixels to find a bucket and then comparing
 * in full within that bucket. The hash merely narrows the search; equality is decided by the
 * comparison, so a collision costs time but does not merge different images. The pool holds shared
 * ownership of what it stores, and it takes no lock, so calls on one pool must not overlap.
 */
#include "app/catalogue/ImagePool.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace morvane {

namespace {

std::size_t RowBytes(const PngImage& image) {
    return static_cast<std::size_t>(image.Width()) *
           static_cast<std::size_t>(image.SamplesPerPixel());
}

std::size_t Combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Covers size, colour type, samples and alpha, but not palette, bit depth or transparency. Images
// that differ just in those share a bucket and are told apart by SameImage. Whatever is added here
// must also be compared there, or equal images could land in different buckets.
std::size_t HashRows(const PngImage& image) {
    const std::hash<std::string_view> hashBytes;
    std::size_t h =
        Combine(static_cast<std::size_t>(image.Width()), static_cast<std::size_t>(image.Height()));
    h = Combine(h, image.Header().ColorType);
    const std::size_t rowBytes = RowBytes(image);
    const std::size_t width = static_cast<std::size_t>(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        if (const std::uint8_t* row = image.Scanline(y)) {
            h = Combine(h, hashBytes({reinterpret_cast<const char*>(row), rowBytes}));
        }
        if (const std::uint8_t* alpha = image.AlphaScanline(y)) {
            h = Combine(h, hashBytes({reinterpret_cast<const char*>(alpha), width}));
        }
    }
    return h;
}

// A missing row equals another missing row and nothing else, which also keeps null away from
// memcmp.
bool RowsEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return std::memcmp(a, b, n) == 0;
}

// Compares the cheap properties first. The row loop depends on that order, because it applies the
// height and row lengths of `a` to `b` as well.
bool SameImage(const PngImage& a, const PngImage& b) {
    const PngHeader& ha = a.Header();
    const PngHeader& hb = b.Header();
    if (ha.Width != hb.Width || ha.Height != hb.Height || ha.BitDepth != hb.BitDepth ||
        ha.ColorType != hb.ColorType || a.Palette() != b.Palette() ||
        a.TransparencyTable() != b.TransparencyTable() ||
        a.HasTransparentColor() != b.HasTransparentColor() ||
        (a.HasTransparentColor() && a.TransparentColor() != b.TransparentColor())) {
        return false;
    }
    const std::size_t rowBytes = RowBytes(a);
    const std::size_t width = static_cast<std::size_t>(a.Width());
    for (int y = 0; y < a.Height(); ++y) {
        if (!RowsEqual(a.Scanline(y), b.Scanline(y), rowBytes) ||
            !RowsEqual(a.AlphaScanline(y), b.AlphaScanline(y), width)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const PngImage> ImagePool::Share(std::unique_ptr<PngImage> image) {
    return Share(std::shared_ptr<const PngImage>(std::move(image)));
}

std::shared_ptr<const PngImage> ImagePool::Share(std::shared_ptr<const PngImage> image) {
    // The image is dereferenced at once, so it must not be null.
    std::vector<std::shared_ptr<const PngImage>>& bucket = byHash_[HashRows(*image)];
    for (const std::shared_ptr<const PngImage>& pooled : bucket) {
        // The pointer test spares a full pixel comparison when this very image is already pooled.
        if (pooled == image || SameImage(*pooled, *image)) {
            return pooled;
        }
    }
    return bucket.emplace_back(std::move(image));
}

} // namespace morvane
