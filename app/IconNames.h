// Names made for an icon of the catalogue: the file name a save or a drag
// suggests, and the icon location a Windows shortcut or a desktop file reads.
#pragma once

#include <QString>
#include <cstdint>

namespace morvane {

// "NAME-K.ext": the file's name with its extension (after the last '\' or
// '/'), the icon index, then `extension` (".png").
QString SuggestedIconFileName(const QString& fileName, std::uint16_t index,
                              const QString& extension);

// "FILE,K": the full file name, a comma and the icon index.
QString IconLocation(const QString& fileName, std::uint16_t index);

} // namespace morvane
