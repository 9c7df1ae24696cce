/*
 * Answers reads of the current user's registry from Wine's file, with one absent value, the accent
 * colour, filled in from the desktop. A TRegistry takes hold of a RegistrySource when it is built,
 * copies one key out of it on opening and serves its typed reads from that copy. The default
 * source sits in one mutex-guarded slot shared by the process; it is built on first request and
 * can be replaced.
 */
#include "platform/host/Registry.h"

#include "platform/base/Errors.h"
#include "platform/host/SystemDirectory.h"

#include <QMutex>

namespace morvane {

namespace {

// Both are spelt as they are compared: the path as NormalizeRegistryKeyPath returns it, the value
// name in lower case.
const QString kAccentKey = QStringLiteral("software\\microsoft\\windows\\dwm");
const QString kAccentValue = QStringLiteral("accentcolor");

QMutex& DefaultSourceMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<const RegistrySource>& DefaultSourceSlot() {
    static std::shared_ptr<const RegistrySource> slot;
    return slot;
}

} // namespace

UserRegistry::UserRegistry(std::shared_ptr<const RegistrySource> file,
                           AccentColorProbe desktopAccent)
    : FFile(std::move(file)), FDesktopAccent(std::move(desktopAccent)) {}

std::optional<RegistryKey> UserRegistry::ReadKey(const QString& path) const {
    std::optional<RegistryKey> key = FFile ? FFile->ReadKey(path) : std::nullopt;
    // The desktop is asked only for this key and only when the file lacks the value, so a stored
    // colour wins.
    if (NormalizeRegistryKeyPath(path) != kAccentKey || (key && key->contains(kAccentValue)) ||
        !FDesktopAccent) {
        return key;
    }
    const std::optional<std::uint32_t> accent = FDesktopAccent();
    if (!accent) {
        return key;
    }
    // The file may lack the whole key; it then comes into being with this one value.
    if (!key) {
        key.emplace();
    }
    RegistryValue value;
    value.Name = QStringLiteral("AccentColor");
    value.Type = TRegDataType::rdInteger;
    value.Dword = *accent;
    key->insert(kAccentValue, value);
    return key;
}

std::shared_ptr<const RegistrySource> DefaultRegistrySource() {
    QMutexLocker lock(&DefaultSourceMutex());
    std::shared_ptr<const RegistrySource>& slot = DefaultSourceSlot();
    if (!slot) {
        slot = std::make_shared<UserRegistry>(
            std::make_shared<WineRegistryFile>(WinePrefix() + QStringLiteral("/user.reg")),
            [] { return DesktopAccentColor(); });
    }
    return slot;
}

// A null source empties the slot, and the next DefaultRegistrySource call builds Wine's again.
// TRegistry objects already built keep the source they hold.
void SetDefaultRegistrySource(std::shared_ptr<const RegistrySource> source) {
    QMutexLocker lock(&DefaultSourceMutex());
    DefaultSourceSlot() = std::move(source);
}

// ---------------------------------------------------------------------------

TRegistry::TRegistry() : FSource(DefaultRegistrySource()) {}

TRegistry::TRegistry(std::shared_ptr<const RegistrySource> source) : FSource(std::move(source)) {}

// A failed open also drops the key opened before.
bool TRegistry::OpenKeyReadOnly(const QString& key) {
    FKey = FSource ? FSource->ReadKey(key) : std::nullopt;
    return FKey.has_value();
}

void TRegistry::CloseKey() {
    FKey.reset();
}

bool TRegistry::ValueExists(const QString& name) const {
    return FKey && FKey->contains(name.toLower());
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
    return ValueExists(name) ? FKey->value(name.toLower()).Type : TRegDataType::rdUnknown;
}

// The reference points into FKey, so it holds only until the next open or close.
const RegistryValue& TRegistry::Value(const QString& name) const {
    if (!ValueExists(name)) {
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    }
    return *FKey->constFind(name.toLower());
}

std::int32_t TRegistry::ReadInteger(const QString& name) const {
    const RegistryValue& value = Value(name);
    if (value.Type != TRegDataType::rdInteger) {
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
    // The bits are kept, so the colour $FF0000FF comes back as -16776961.
    return static_cast<std::int32_t>(value.Dword);
}

QString TRegistry::ReadString(const QString& name) const {
    const RegistryValue& value = Value(name);
    if (value.Type != TRegDataType::rdString && value.Type != TRegDataType::rdExpandString) {
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
    return value.Text;
}

} // namespace morvane
