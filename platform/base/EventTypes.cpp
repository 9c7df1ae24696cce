/*
 * Keeps a table from event type id to binder, the function that wraps a handler method in a
 * std::function held by a QVariant. BindEventHandler looks the binder up and runs it; a mutex
 * guards the table.
 */
#include "platform/base/EventTypes.h"

#include "platform/base/ControlTypes.h"

#include <QHash>
#include <QMutex>

namespace morvane {

namespace {

// TNotifyEvent's handlers take the sender as any QObject-derived pointer.
QVariant BindNotifyEvent(QObject* target, const QMetaMethod& m) {
    if (m.parameterCount() != 1 ||
        !m.parameterMetaType(0).flags().testFlag(QMetaType::PointerToQObject)) {
        return {};
    }
    // QGenericArgument keeps only a pointer to the type name, so the closure holds the bytes
    // itself.
    const QByteArray typeName = m.parameterTypeName(0);
    return QVariant::fromValue(TNotifyEvent([target, m, typeName](QObject* sender) {
        m.invoke(target, Qt::DirectConnection, QGenericArgument(typeName.constData(), &sender));
    }));
}

struct BinderTable {
    BinderTable() { binders.insert(QMetaType::fromType<TNotifyEvent>().id(), BindNotifyEvent); }
    QMutex mutex;
    QHash<int, EventBinder> binders;
};

BinderTable& Binders() {
    static BinderTable table;
    return table;
}

} // namespace

void RegisterEventBinder(const QMetaType& eventType, EventBinder binder) {
    BinderTable& table = Binders();
    const QMutexLocker lock(&table.mutex);
    table.binders.insert(eventType.id(), std::move(binder));
}

QVariant BindEventHandler(const QMetaType& eventType, QObject* target, const QMetaMethod& method) {
    BinderTable& table = Binders();
    EventBinder binder;
    {
        const QMutexLocker lock(&table.mutex);
        const auto it = table.binders.constFind(eventType.id());
        if (it == table.binders.cend()) {
            return {};
        }
        // Copied so that it can run after the lock is released; a binder that registers another
        // type would otherwise deadlock on the non-recursive mutex.
        binder = *it;
    }
    return binder(target, method);
}

} // namespace morvane
