// Makes the components a parsed form description describes (FormParser.h).
// Each object is created by its registered class name, named, put into its
// loading state, given its parent, and then its properties are set through
// their writers in published order. References to other components are set
// once the whole tree exists; then every object's Loaded() runs, parents
// first. An error frees the objects created so far (never the root) and
// raises EReadError with the line.
#pragma once

#include "platform/streaming/FormTree.h"

#include <QObject>

namespace morvane {

class TControl;

// The tree's top object is `root` itself (a form): its properties are set
// and its children created, owned by the root.
void BuildFormInto(QObject* root, const FormObject& tree);

// Creates the tree's top object by class name, with that owner and parent;
// its children are owned by the same owner. The caller owns the result when
// owner is null.
QObject* BuildComponent(const FormObject& tree, QObject* owner, TControl* parent);

// Where the handler names bound to a component's events are kept.
inline constexpr const char* kBoundEventsProperty = "morvane.boundEvents";

} // namespace morvane
