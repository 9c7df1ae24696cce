// Writes components as a text form description that FormReader reads back.
//
// Each object is written as "object Name: Class", then its stored properties
// in published order, then its children, then "end". A property is left out
// when its stored test says so (STORED false, IsNameStored()) or when it
// holds its declared default (Q_CLASSINFO "Default.Name"); an empty string or
// an unassigned object is left out too. Class-typed properties are written as
// nested "Group.Property" lines, or by name when they refer to another
// component. Events bound by the reader are written back by handler name.
#pragma once

#include <QObject>
#include <QString>

namespace morvane {

// The object and every component it owns, nested by parent: controls under
// their parent control, other components (timers) under the object itself.
QString WriteFormDescription(QObject* root);

// One value as a form description spells it: 'text'#59577, 12, clBtnFace,
// [akLeft, akTop], True.
QString FormatStringLiteral(const QString& text);

} // namespace morvane
