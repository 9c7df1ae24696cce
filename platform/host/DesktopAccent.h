// The Linux desktop's accent colour: the freedesktop settings portal over
// D-Bus, then KDE's kdeglobals. Colours are the registry's dword $FFBBGGRR.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace morvane {

// The desktop's accent colour as $FFBBGGRR, or nullopt when it publishes none.
using AccentColorProbe = std::function<std::optional<std::uint32_t>()>;

// The accent published by the freedesktop settings portal
// (org.freedesktop.appearance / accent-color), asked over the session bus
// with a timeout of at most timeoutMs. No session bus: nullopt at once.
std::optional<std::uint32_t> PortalAccentColor(int timeoutMs = 100);
// KDE's AccentColor ("r,g,b" in [General]) from a kdeglobals file.
std::optional<std::uint32_t> KdeAccentColor(const QString& kdeglobalsPath);
// $XDG_CONFIG_HOME/kdeglobals (default ~/.config/kdeglobals).
QString KdeGlobalsPath();
// Portal first, then kdeglobals.
std::optional<std::uint32_t> DesktopAccentColor();
// r, g, b (0..255) as the registry's $FFBBGGRR.
constexpr std::uint32_t AccentDword(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(b) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(r);
}

} // namespace morvane
