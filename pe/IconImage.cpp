#include "pe/IconImage.h"

namespace morvane::pe {

std::optional<EntryHeader> ProbeIconImage(ByteView image) {
    return IsPngStream(image) ? ProbePngImage(image) : ProbeDibImage(image);
}

std::optional<DecodedIcon> DecodeIconImage(ByteView image) {
    return IsPngStream(image) ? DecodePngImage(image) : DecodeDibImage(image);
}

} // namespace morvane::pe
