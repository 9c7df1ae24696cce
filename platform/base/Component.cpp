/*
 * Implements ownership between components: each enters itself in its owner's list on construction,
 * and the owner deletes what is left when it dies. The list holds QPointers, which turn null when
 * a component is deleted elsewhere, so lookups skip such entries and the destructor's delete does
 * nothing for them.
 */
#include "platform/base/Component.h"

#include "platform/base/Errors.h"

namespace morvane {

// An owner that is not a component is remembered but does not free this object.
ComponentCore::ComponentCore(QObject* self, QObject* owner) : FSelf(self), FOwner(owner) {
    if (ComponentCore* ownerCore = AsComponent(owner)) {
        ownerCore->FComponents.emplace_back(self);
    }
}

ComponentCore::~ComponentCore() {
    FComponentState |= csDestroying;
    // Later components may hang below earlier ones; freeing in reverse order
    // releases children before their parents.
    for (auto it = FComponents.rbegin(); it != FComponents.rend(); ++it) {
        delete it->data();
    }
}

namespace {

// The identifiers the form lexer reads as one name, so a form written back
// reads again.
bool IsValidComponentName(const QString& name) {
    // An empty name skips the loop and is valid; "_1" passes, while "1a" fails at its first
    // character.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool allowed = c == u'_' || (i == 0 ? c.isLetter() : c.isLetterOrNumber());
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

void ComponentCore::SetName(const QString& name) {
    if (!IsValidComponentName(name)) {
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    }
    FSelf->setObjectName(name);
}

void ComponentCore::Loaded() {
    FComponentState &= ~TComponentState(csLoading | csReading);
}

std::vector<QObject*> ComponentCore::Components() const {
    std::vector<QObject*> result;
    for (const auto& c : FComponents) {
        if (c) {
            result.push_back(c.data());
        }
    }
    return result;
}

QObject* ComponentCore::FindComponent(const QString& name) const {
    // Unnamed components have an empty objectName, so an empty search would otherwise find the
    // first of them.
    if (name.isEmpty()) {
        return nullptr;
    }
    for (const auto& c : FComponents) {
        if (c && c->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return c.data();
        }
    }
    return nullptr;
}

ComponentCore* AsComponent(QObject* object) {
    return dynamic_cast<ComponentCore*>(object);
}
const ComponentCore* AsComponent(const QObject* object) {
    return dynamic_cast<const ComponentCore*>(object);
}

TComponent::TComponent(QObject* AOwner) : QObject(nullptr), ComponentCore(this, AOwner) {}

TComponent::~TComponent() {
    // ~ComponentCore runs next, before ~QObject, so owned components are freed while this QObject
    // still exists.
    MarkDestroying();
}

} // namespace morvane
