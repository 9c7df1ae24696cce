// Ownership, names and the loading state shared by visual and non-visual
// components. A component's owner frees it; its name is the QObject's
// objectName and is what FindComponent and the form description use.
#pragma once

#include "platform/base/ControlTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace morvane {

// Mixed into every component class (TControl, TTimer, TComponent). Not a
// QObject itself: the concrete class passes itself in as `self`.
class ComponentCore {
public:
    ComponentCore(const ComponentCore&) = delete;
    ComponentCore& operator=(const ComponentCore&) = delete;
    // Frees every component this one still owns.
    virtual ~ComponentCore();

    QObject* Owner() const { return FOwner; }
    QString Name() const { return FSelf->objectName(); }
    // A name is what a form description can write back: empty, or an
    // identifier. Anything else throws EComponentError.
    void SetName(const QString& name);

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState.testFlag(csLoading); }
    // Enters the loading state (csLoading | csReading); the form reader calls
    // this before it sets the stored properties and Loaded() after.
    void BeginLoading() { FComponentState |= TComponentState(csLoading | csReading); }
    // Ends the loading state. Overrides call the inherited Loaded first.
    virtual void Loaded();

    // Components this one owns, in creation order (entries freed elsewhere are skipped).
    std::vector<QObject*> Components() const;
    // The owned component with that name (case-insensitive), or nullptr.
    QObject* FindComponent(const QString& name) const;

protected:
    ComponentCore(QObject* self, QObject* owner);
    void MarkDestroying() { FComponentState |= csDestroying; }

private:
    QObject* FSelf;
    QPointer<QObject> FOwner;
    TComponentState FComponentState;
    std::vector<QPointer<QObject>> FComponents;
};

// The ComponentCore of a QObject, or nullptr when it is not a component.
ComponentCore* AsComponent(QObject* object);
const ComponentCore* AsComponent(const QObject* object);

// A non-visual component (the base of timers and dialogs).
class TComponent : public QObject, public ComponentCore {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("Default.Tag", "0")
public:
    explicit TComponent(QObject* AOwner = nullptr);
    ~TComponent() override;

    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

private:
    int FTag = 0;
};

} // namespace morvane
