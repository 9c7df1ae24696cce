/*
 * Joins parser and builder: the parse is an argument of the build call, so a syntax error throws
 * before root or owner is touched.
 */
#include "platform/streaming/FormReader.h"

#include "platform/streaming/FormBuilder.h"
#include "platform/streaming/FormParser.h"

namespace morvane {

void ReadFormDescription(QObject* root, const QString& text) {
    BuildFormInto(root, ParseFormDescription(text));
}

QObject* ReadComponentDescription(const QString& text, QObject* owner, TControl* parent) {
    return BuildComponent(ParseFormDescription(text), owner, parent);
}

// Null, or nothing bound, gives an empty map.
QVariantMap BoundEventHandlers(const QObject* component) {
    return component != nullptr ? component->property(kBoundEventsProperty).toMap() : QVariantMap();
}

} // namespace morvane
