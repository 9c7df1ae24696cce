/*
 * Keeps one table of component factories; registration and lookup both lower-case the class name,
 * so "TTimer" and "ttimer" reach the same entry.
 */
#include "platform/base/ClassRegistry.h"

#include "platform/base/Errors.h"

#include <QHash>

namespace morvane {

namespace {
// Keyed by the lower-case name: class names are case-insensitive identifiers.
QHash<QString, ComponentFactory>& Factories() {
    // Built on the first call, so registrations made during static initialisation find a
    // constructed table.
    static QHash<QString, ComponentFactory> factories;
    return factories;
}
} // namespace

void RegisterComponentClass(const QString& className, ComponentFactory factory) {
    Factories().insert(className.toLower(), std::move(factory));
}

bool IsComponentClassRegistered(const QString& className) {
    return Factories().contains(className.toLower());
}

QObject* CreateComponent(const QString& className, QObject* owner) {
    auto& factories = Factories();
    const auto it = factories.find(className.toLower());
    if (it == factories.end()) {
        // The message keeps the caller's spelling, not the lower-case key.
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    }
    return (*it)(owner);
}

} // namespace morvane
