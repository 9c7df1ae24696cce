// The text of one details-view cell for a catalogue entry. Names are
// escaped: a file or resource name may hold newlines and stray bytes.
#pragma once

#include "app/DetailsView.h"
#include "app/catalogue/Catalogue.h"

#include <QString>
#include <cstdint>

namespace morvane {

// `copies`: the icons the row stands for while folding, 0 when not folding.
QString DetailsCellText(const TDataItems& e, DetailsColumn column, std::uint32_t copies);

} // namespace morvane
