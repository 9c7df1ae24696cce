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

#include <QObject>
#include <QString>
#include <QVariant>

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

// The handler names bound by the reader, per event property name (the form
// writer writes them back).
QVariantMap BoundEventHandlers(const QObject* component);

} // namespace morvane
