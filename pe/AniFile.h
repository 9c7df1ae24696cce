// The structure of an animated cursor (.ani) file: where its frames lie and
// the steps that show them. Every count, size and index in the file is
// checked against the file itself; what does not fit is left out and said,
// and a file that cannot be played at all gives the reason.
#pragma once

#include "pe/ImageSource.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvane::pe {

// One step of an animation: the frame shown and for how long, in jiffies of
// 1/60 s.
struct CursorStep {
    std::uint32_t frame = 0;
    std::uint32_t jiffies = 0;

    friend bool operator==(const CursorStep&, const CursorStep&) = default;
};

inline constexpr int kJiffiesPerSecond = 60;

// No real animation has more; the rest of a file claiming more is not read.
inline constexpr std::size_t kMaxAniFrames = 4096;
inline constexpr std::size_t kMaxAniSteps = 4096;

struct AniLayout {
    std::vector<Extent> frames; // each a whole ICO or CUR file
    std::vector<CursorStep> steps;
    // What was mended, one sentence each (a step naming a missing frame, a
    // chunk cut short, a rate of 0 ...), for the listing to show.
    std::vector<std::string> notes;
};

// True when the source starts like an animated cursor ("RIFF" … "ACON").
bool IsAniFile(const ImageSource& source);

// The frames and steps of the animated cursor in `source`, or why it cannot
// be played. Reads each chunk header once: time and memory are linear in
// the file's size.
std::variant<AniLayout, std::string> ReadAniLayout(const ImageSource& source);

} // namespace morvane::pe
