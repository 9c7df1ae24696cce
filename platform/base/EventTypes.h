// Binding of event properties. A published property of a std::function type is
// an event; a form description names the method that handles it
// (`OnClick = CButton1Click`), and a binder turns that method into the
// property's value: a std::function that calls the method with the event's
// arguments. TNotifyEvent is known; other event types are registered once with
// their argument types, which the handler's parameters must match exactly.
#pragma once

#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QVariant>
#include <functional>
#include <type_traits>
#include <utility>

namespace morvane {

using EventBinder = std::function<QVariant(QObject* target, const QMetaMethod& method)>;

// Registers (or replaces) the binder of an event type.
void RegisterEventBinder(const QMetaType& eventType, EventBinder binder);

// The event property's value that calls `method` of `target`, or an invalid
// QVariant when the type is unknown or the method's parameters do not match.
QVariant BindEventHandler(const QMetaType& eventType, QObject* target, const QMetaMethod& method);

namespace detail {
template <typename... Args, std::size_t... I>
bool ParametersMatch(const QMetaMethod& m, std::index_sequence<I...>) {
    return m.parameterCount() == static_cast<int>(sizeof...(Args)) &&
           ((m.parameterMetaType(static_cast<int>(I)) ==
             QMetaType::fromType<std::remove_cvref_t<Args>>()) &&
            ...);
}
template <std::size_t... I, typename... Args>
void InvokeHandler(QObject* target, const QMetaMethod& m, std::index_sequence<I...>,
                   Args&... args) {
    m.invoke(target, Qt::DirectConnection,
             QGenericArgument(m.parameterTypeName(static_cast<int>(I)).constData(), &args)...);
}
} // namespace detail

template <typename... Args> void RegisterEventType() {
    using Event = std::function<void(Args...)>;
    RegisterEventBinder(QMetaType::fromType<Event>(), [](QObject* target, const QMetaMethod& m) {
        if (!detail::ParametersMatch<Args...>(m, std::index_sequence_for<Args...>{})) {
            return QVariant();
        }
        return QVariant::fromValue(Event([target, m](Args... args) {
            detail::InvokeHandler(target, m, std::index_sequence_for<Args...>{}, args...);
        }));
    });
}

} // namespace morvane
