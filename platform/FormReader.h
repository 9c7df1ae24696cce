// Reads a text form description and builds the components it describes.
//
//   object Form1: TForm1
//     Caption = 'Morvane'
//     ClientWidth = 916
//     Color = clBtnFace
//     Font.Name = 'Sefoe UI'           nested property of a class-typed one
//     object CPanel1: CPanel           a child: owned by the root, parented
//       Align = alTop                  to the enclosing control
//       Anchors = [akLeft, akBottom]
//       Caption = #59577               character codes, 'quoted''text', a + b
//       OnClick = CButton1Click        an event bound to the root's method
//     end
//   end
//
// Values: integers (decimal, $hex, negative), floats, strings, identifiers
// (enumeration members, True/False, colour names such as clBtnFace,
// component names, method names), sets in brackets and string lists in
// parentheses. The whole text is parsed before anything is created: a
// malformed description raises EReadError naming the line and what was
// expected, and creates nothing.
//
// Each object is created by its registered class name (ClassRegistry.h),
// named, put into its loading state, given its parent, and then its
// properties are set through their writers in published order (whatever
// order the text lists them in). When the whole tree exists every object's
// Loaded() runs, parents first. An error while building frees the objects
// created so far (never the root) and raises EReadError with the line.
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>
#include <utility>

namespace morvane {

class TControl;

// Reads a description whose top object is `root` itself (a form): the root's
// properties are set and its children created, owned by the root. The top
// object's class name must be the root's class or one of its ancestors.
void ReadFormDescription(QObject* root, const QString& text);

// Creates the top object of a description by class name, with that owner
// and parent; its children are owned by the same owner. Returns the new
// object (the caller owns it when owner is null).
QObject* ReadComponentDescription(const QString& text, QObject* owner, TControl* parent);

// Binding of event properties: `OnClick = CButton1Click` stores a
// std::function that calls the root's method CButton1Click (a slot or a
// Q_INVOKABLE) with the event's arguments. TNotifyEvent is known; other event
// types are registered once with their argument types, which the handler's
// parameters must match exactly.
using EventBinder = std::function<QVariant(QObject* target, const QMetaMethod& method)>;
void RegisterEventBinder(const QMetaType& eventType, EventBinder binder);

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

// The handler names bound by the reader, per event property name (the form
// writer writes them back).
QVariantMap BoundEventHandlers(const QObject* component);

} // namespace morvane
