// A read-only stand-in for the current user's registry.
//
// Keys and values come from a RegistrySource. The default source is Wine's
// user registry file ($WINEPREFIX/user.reg, prefix ~/.wine by default); where
// that holds no "AccentColor" under Software\Microsoft\Windows\DWM, the Linux
// desktop's own accent colour answers for it (the freedesktop settings portal
// over D-Bus, then KDE's kdeglobals), as the dword $FFBBGGRR. With neither,
// the value does not exist.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace morvane {

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct RegistryValue {
    QString Name;
    TRegDataType Type = TRegDataType::rdUnknown;
    std::uint32_t Dword = 0; // rdInteger
    QString Text;            // rdString, rdExpandString
};

// The values of one key, by lower-case value name ("" is the default value).
using RegistryKey = QHash<QString, RegistryValue>;

// Where the registry's keys come from (HKEY_CURRENT_USER only).
class RegistrySource {
public:
    virtual ~RegistrySource() = default;
    // The key at that path ("Software\\Microsoft\\Windows\\DWM", case-
    // insensitive, surrounding backslashes ignored), or nullopt when absent.
    virtual std::optional<RegistryKey> ReadKey(const QString& path) const = 0;
};

// Wine's user.reg file, read on each ReadKey (the registry is read rarely).
// A missing or unreadable file has no keys; malformed lines are skipped.
class WineRegistryFile : public RegistrySource {
public:
    explicit WineRegistryFile(QString path) : FPath(std::move(path)) {}
    std::optional<RegistryKey> ReadKey(const QString& path) const override;
    // Parses the text of a user.reg file for one key.
    static std::optional<RegistryKey> ParseKey(const QByteArray& text, const QString& path);

private:
    QString FPath;
};

// The desktop's accent colour as $FFBBGGRR, or nullopt when it publishes none.
using AccentColorProbe = std::function<std::optional<std::uint32_t>()>;

// Wine's file, with the desktop accent standing in for a missing
// DWM\AccentColor value.
class UserRegistry : public RegistrySource {
public:
    UserRegistry(std::shared_ptr<const RegistrySource> file, AccentColorProbe desktopAccent);
    std::optional<RegistryKey> ReadKey(const QString& path) const override;

private:
    std::shared_ptr<const RegistrySource> FFile;
    AccentColorProbe FDesktopAccent;
};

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

// The source TRegistry uses by default: Wine's user.reg of the prefix with
// the desktop accent. Tests replace it; nullptr restores the default.
std::shared_ptr<const RegistrySource> DefaultRegistrySource();
void SetDefaultRegistrySource(std::shared_ptr<const RegistrySource> source);

// The registry object: open a key read-only, then read its values.
class TRegistry {
public:
    TRegistry();
    explicit TRegistry(std::shared_ptr<const RegistrySource> source);

    // Opens a key of HKEY_CURRENT_USER; false when it does not exist.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool HasCurrentKey() const { return FKey.has_value(); }

    bool ValueExists(const QString& name) const;
    TRegDataType GetDataType(const QString& name) const;
    // A dword value; any other type raises ERegistryException
    // "Invalid data type for '%s'", a missing value "Failed to get data for '%s'".
    std::int32_t ReadInteger(const QString& name) const;
    // A string value (REG_SZ or REG_EXPAND_SZ); other types raise as above.
    QString ReadString(const QString& name) const;

private:
    const RegistryValue& Value(const QString& name) const;

    std::shared_ptr<const RegistrySource> FSource;
    std::optional<RegistryKey> FKey;
};

} // namespace morvane
