// Counts what the code under test allocates through operator new (the reader
// routes libpng's allocations there too): the bytes live at the peak and all
// bytes asked for, while a meter is running. The test binary replaces the
// global operator new and delete for this.
#pragma once

#include <cstdint>

namespace morvane::pe::test {

class AllocationMeter {
public:
    // Starts counting from the bytes live now.
    AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;
    ~AllocationMeter();

    // Most bytes live at once since the start, beyond those live at the start.
    std::uint64_t peakBytes() const;
    // Every byte allocated since the start, freed or not.
    std::uint64_t totalBytes() const;
};

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

} // namespace morvane::pe::test
