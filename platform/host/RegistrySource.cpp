/*
 * Turns the spellings of a key path into the one form that lookups compare, inner backslashes
 * untouched.
 */
#include "platform/host/RegistrySource.h"

namespace morvane {

QString NormalizeRegistryKeyPath(QString path) {
    path = path.trimmed();
    while (path.startsWith(QLatin1Char('\\'))) {
        path.remove(0, 1);
    }
    while (path.endsWith(QLatin1Char('\\'))) {
        path.chop(1);
    }
    return path.toLower();
}

} // namespace morvane
