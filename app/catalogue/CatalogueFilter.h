// Finding icons by name: the catalogue entries whose file name (the part
// after the last '\' or '/') contains a text, letters compared without
// regard to case. The catalogue is indexed once after each load; entries of
// one file are consecutive, so a keystroke compares the text once per file,
// not once per icon.
#pragma once

#include "app/catalogue/Catalogue.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace morvane {

class CatalogueFilter {
public:
    // Indexes `items` (their file names; the entries are not kept).
    void Index(const std::vector<TDataItems>& items);
    // Catalogue positions of the entries whose file name contains `text`, in
    // catalogue order; every entry for an empty text.
    std::vector<std::size_t> Match(const QString& text) const;
    // Entries indexed.
    std::size_t Size() const { return size_; }

private:
    // One file's run of consecutive entries.
    struct Run {
        QString foldedName;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Run> runs_;
    std::size_t size_ = 0;
};

// The file name of a catalogue path: after its last '\' or '/'.
QString CatalogueFileName(const QString& path);

} // namespace morvane
