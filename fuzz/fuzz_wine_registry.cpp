// Drives the Wine user.reg reader over arbitrary bytes: the keys the app
// reads, parsed from memory and read through the registry object from the
// same bytes as a file (an anonymous memory file). Both must give the same
// values, each under its lower-case name.
#include "platform/base/Errors.h"
#include "platform/host/Registry.h"
#include "platform/host/WineRegistryFile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace morvane;

void Check(const std::optional<RegistryKey>& key) {
    if (!key)
        return;
    for (auto it = key->cbegin(); it != key->cend(); ++it) {
        if (it.key() != it.value().Name.toLower())
            __builtin_trap();
    }
}

// TRegistry over `file` must answer for every value of `key` what it holds.
void ReadThrough(const QString& file, const QString& path, const std::optional<RegistryKey>& key) {
    TRegistry registry(std::make_shared<WineRegistryFile>(file));
    if (registry.OpenKeyReadOnly(path) != key.has_value())
        __builtin_trap();
    if (!key)
        return;
    for (auto it = key->cbegin(); it != key->cend(); ++it) {
        const RegistryValue& value = it.value();
        if (!registry.ValueExists(value.Name) || registry.GetDataType(value.Name) != value.Type)
            __builtin_trap();
        try {
            if (value.Type == TRegDataType::rdInteger &&
                static_cast<std::uint32_t>(registry.ReadInteger(value.Name)) != value.Dword)
                __builtin_trap();
            if ((value.Type == TRegDataType::rdString ||
                 value.Type == TRegDataType::rdExpandString) &&
                registry.ReadString(value.Name) != value.Text)
                __builtin_trap();
        } catch (const ERegistryException&) {
            __builtin_trap(); // the type was checked first
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The key the app reads, and one of the usual shape with a blank in its name.
    const QString dwm = QStringLiteral("Software\\Microsoft\\Windows\\DWM");
    const QString desktop = QStringLiteral("\\control panel\\Desktop\\");
    const std::optional<RegistryKey> dwmKey = WineRegistryFile::ParseKey(text, dwm);
    Check(dwmKey);
    Check(WineRegistryFile::ParseKey(text, desktop));

    const int fd = ::memfd_create("fuzz_wine_registry", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        const QString file = QStringLiteral("/proc/self/fd/%1").arg(fd);
        ReadThrough(file, dwm, dwmKey);
    }
    ::close(fd);
    return 0;
}
