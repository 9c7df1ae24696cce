// The base of objects that copy their values from one another (option groups,
// fonts): Assign hands over to the source's AssignTo and otherwise fails with
// the framework's assign error.
#pragma once

#include <QObject>
#include <QString>

namespace morvane {

class TPersistent : public QObject {
    Q_OBJECT
public:
    explicit TPersistent(QObject* parent = nullptr) : QObject(parent) {}

    // Copies Source's values into this object. The base lets Source try
    // (AssignTo) and raises EConvertError "Cannot assign a %s to a %s" when it
    // cannot, also for a null Source ("nil").
    virtual void Assign(TPersistent* Source);

protected:
    // Copies this object into Dest; the base raises the assign error.
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(const QObject* Source) const;
};

// A class name as the framework prints it: without the C++ namespace.
QString ClassName(const QMetaObject* meta);
QString ClassName(const QObject* object);

} // namespace morvane
