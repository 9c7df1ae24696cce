// The progress of a catalogue build, as the window's bar shows it and `scan`
// reports it.
#pragma once

#include <cstddef>

namespace morvane {

// The progress after file i of n (0-based): Trunc((i + 1) / n × 100) in
// extended precision, the division first.
int CatalogueProgress(std::size_t i, std::size_t n);

} // namespace morvane
