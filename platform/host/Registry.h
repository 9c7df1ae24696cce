// A read-only stand-in for the current user's registry.
//
// Keys and values come from a RegistrySource. The default source is Wine's
// user registry file ($WINEPREFIX/user.reg, prefix ~/.wine by default); where
// that holds no "AccentColor" under Software\Microsoft\Windows\DWM, the Linux
// desktop's own accent colour answers for it (the freedesktop settings portal
// over D-Bus, then KDE's kdeglobals), as the dword $FFBBGGRR. With neither,
// the value does not exist.
#pragma once

#include "platform/host/DesktopAccent.h"
#include "platform/host/RegistrySource.h"
#include "platform/host/WineRegistryFile.h"

#include <memory>
#include <optional>

namespace morvane {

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
