// A file name as one line of a label, column or tooltip: a name may hold any
// byte but '/' and NUL, newlines and tabs included, and those must not break
// the line or hide what follows.
#pragma once

#include <QString>

namespace morvane {

// `text` with its control characters written out: "\n", "\t", "\r", "\xHH".
QString EscapedFileName(const QString& text);

} // namespace morvane
