// Class name -> factory, for the form reader: it creates each object of a
// form description by the class name written there ("CPanel", "TTimer").
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace morvane {

using ComponentFactory = std::function<QObject*(QObject* owner)>;

// Registers (or replaces) the factory of a class name.
void RegisterComponentClass(const QString& className, ComponentFactory factory);

// Registers T under its class name without the namespace; T must be
// constructible from its owner.
template <typename T> void RegisterComponentClass() {
    const QString full = QString::fromLatin1(T::staticMetaObject.className());
    RegisterComponentClass(full.mid(full.lastIndexOf(QLatin1Char(':')) + 1),
                           [](QObject* owner) -> QObject* { return new T(owner); });
}

bool IsComponentClassRegistered(const QString& className);
// A new component of that class with that owner; raises EClassNotFound
// "Class %s not found" for an unknown name. Each layer of controls registers
// its own classes (RegisterStandardClasses, RegisterPackClasses).
QObject* CreateComponent(const QString& className, QObject* owner);

} // namespace morvane
