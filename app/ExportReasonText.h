// An export's reasons in the window's language: the shared core gives each as
// a kind and its parts, the tool prints them in English.
#pragma once

#include "tools/ExportJob.h"
#include "tools/ExportReason.h"

#include <QString>

namespace morvane {

QString ExportReasonText(const tools::ExportReason& reason);
// The reason of one file's problem, saying where the export stopped there.
QString ExportProblemReason(const tools::ExportProblem& problem);

} // namespace morvane
