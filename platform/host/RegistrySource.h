// Where the stand-in registry's keys come from, and what a value holds.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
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

// A key path as compared: case-folded, surrounding blanks and backslashes
// dropped ("\\Software\\Foo\\" and "software\\foo" are one key).
QString NormalizeRegistryKeyPath(QString path);

} // namespace morvane
