// Every icon of one file decoded and converted to a PNG image with alpha: the
// part of a catalogue build that needs nothing of the window, so it can run on
// a worker thread while the window takes the results in order.
#pragma once

#include "core/IconFacts.h"
#include "pe/SharedPictures.h"
#include "platform/graphics/PngImage.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace morvane {

struct FileIcons {
    // The file's icon count (capped at 65,536: indices are 16-bit).
    int count = 0;
    // One per icon. Identical icons of the file share one image as they are
    // made, so a file promising 65,536 icons costs memory by distinct ones.
    std::vector<std::shared_ptr<const PngImage>> images;
    // False where the file promised an icon it could not deliver: the image
    // is then the fully transparent 32 × 32 stand-in, one for all of them.
    std::vector<bool> usable;
    // One per icon: its resource name, stored entries and (when the build
    // numbers them) which stored images are the same as others'.
    std::vector<core::IconFacts> facts;
    // The file's cursors, when asked for: each one's picture of the standard
    // size (its first frame, inverted pixels as over white), whether it could
    // be read, and its facts.
    std::vector<std::shared_ptr<const PngImage>> cursorImages;
    std::vector<bool> cursorUsable;
    std::vector<core::IconFacts> cursorFacts;
    // Why the file could not be read at all ("cannot be opened: ..."); empty
    // when it could (a file without icons is no problem).
    QString problem;
};

// Reads the file at `localPath` (the bytes the directory gave) once and
// converts all its icons; large entry images decoded for another file of the
// same catalogue come from `shared` instead of being decoded again. With
// `storedImages`, every stored image is numbered there for finding identical
// icons (which reads each one).
FileIcons ReadFileIcons(const QByteArray& localPath,
                        const std::shared_ptr<pe::SharedPictures>& shared = nullptr,
                        core::ExactBytesPool* storedImages = nullptr, bool cursors = false);

} // namespace morvane
