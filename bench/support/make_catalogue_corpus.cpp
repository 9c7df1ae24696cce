// Writes the catalogue benchmark's corpus into a directory:
//   make_catalogue_corpus DIR [MINIMUM_FILES]
#include "bench/support/CatalogueCorpus.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_catalogue_corpus DIR [MINIMUM_FILES]\n");
        return 2;
    }
    // Text that does not parse as a number gives 0 here. A minimum at or below the count of Wine
    // files adds no synthetic ones, so 0 leaves the Wine files and the version marker.
    const std::size_t minimum = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 3000;
    const auto summary = morvane::bench::WriteCatalogueCorpus(argv[1], minimum);
    std::printf("files=%zu wine_files=%zu synthetic_icon_groups=%zu\n", summary.files,
                summary.wineFiles, summary.syntheticGroups);
    return 0;
}
