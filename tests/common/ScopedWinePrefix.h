// Points WINEPREFIX at a fresh temporary directory for the object's lifetime
// and puts the previous value back afterwards.
#pragma once

#include "common/ScopedEnvironmentVariable.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace morvane::testing {

class ScopedWinePrefix {
public:
    ScopedWinePrefix() = default;
    ScopedWinePrefix(const ScopedWinePrefix&) = delete;
    ScopedWinePrefix& operator=(const ScopedWinePrefix&) = delete;

    QString path() const { return prefix_.path(); }
    QString filePath(const QString& relative) const { return prefix_.filePath(relative); }
    // Creates drive_c/windows/system32 and returns it.
    QString MakeSystem32() const {
        QDir(prefix_.path()).mkpath(QStringLiteral("drive_c/windows/system32"));
        return prefix_.filePath(QStringLiteral("drive_c/windows/system32"));
    }

private:
    // In this order: the variable goes back before the directory goes.
    QTemporaryDir prefix_;
    ScopedEnvironmentVariable variable_{"WINEPREFIX", prefix_.path().toLocal8Bit()};
};

} // namespace morvane::testing
