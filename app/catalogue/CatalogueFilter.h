// Finding icons by name: the catalogue entries whose file name (the part
// after the last '\' or '/') or resource name contains a text, letters
// compared without regard to case, narrowed by the tokens of the text
// (core/FilterQuery.h: size:256, depth:32, png, id:101, ...). The catalogue
// is indexed once after each load; entries of one file are consecutive, so a
// keystroke compares the text once per file, and per icon only its tokens and
// resource name.
#pragma once

#include "app/catalogue/Catalogue.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace morvane {

class CatalogueFilter {
public:
    // Indexes `items`, which must stay unchanged until the next Index.
    void Index(const std::vector<TDataItems>& items);
    // Catalogue positions of the entries `text` matches, in catalogue order;
    // every entry for an empty text, none when a token is unknown.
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
    // Each entry's resource name folded, empty for a numbered resource.
    std::vector<QString> foldedResourceNames_;
    const std::vector<TDataItems>* items_ = nullptr;
    std::size_t size_ = 0;
};

// The file name of a catalogue path: after its last '\' or '/'.
QString CatalogueFileName(const QString& path);

} // namespace morvane
