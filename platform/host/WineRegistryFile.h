// Wine's user registry file (user.reg), read-only.
#pragma once

#include "platform/host/RegistrySource.h"

#include <QByteArray>

namespace morvane {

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

} // namespace morvane
