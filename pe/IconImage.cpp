/*
 * Sends each stored image to the PNG or the DIB routines, as IsPngStream finds, for probing and
 * decoding alike.
 */
#include "pe/IconImage.h"

namespace morvane::pe {

std::optional<EntryHeader> ProbeIconImage(ByteView head, std::uint64_t size) {
    return IsPngStream(head) ? ProbePngImage(head) : ProbeDibImage(head, size);
}

std::optional<DecodedIcon> DecodeIconImage(ByteView image, std::uint64_t* allocated) {
    return IsPngStream(image) ? DecodePngImage(image, allocated) : DecodeDibImage(image, allocated);
}

} // namespace morvane::pe
