// Parses a whole form description into its object tree (FormTree.h). A
// malformed description raises EReadError naming the line and what was
// expected; nothing is created either way.
#pragma once

#include "platform/streaming/FormTree.h"

#include <QString>

namespace morvane {

FormObject ParseFormDescription(const QString& text);

} // namespace morvane
