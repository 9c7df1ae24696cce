// The screen object's font list: the families installed on this system.
#pragma once

#include <QStringList>

namespace morvane {

class Screen {
public:
    // Installed font families, sorted, each once. A stand-in face does not make
    // the name it stands in for appear here: "Segoe Fluent Icons" is listed only
    // when that font is really installed. Needs a QGuiApplication.
    static const QStringList& Fonts();
    // Case-insensitive membership test on Fonts().
    static bool HasFont(const QString& family);
};

} // namespace morvane
