// The fonts the pack tests draw with: only those CI installs (DejaVu and
// FontAwesome), whatever else the machine has, so that pictures compared with
// stored references come out alike on every machine. It is set before main,
// so before the application first asks fontconfig; a FONTCONFIG_FILE set by
// hand wins.
#pragma once

#include <QtGlobal>

namespace morvane::test {

inline const bool kTestFontsPinned = [] {
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", MORVANE_TEST_FONTS_CONF);
    return true;
}();

} // namespace morvane::test
