#include "platform/base/Component.h"

namespace morvane {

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
    MarkDestroying();
}

} // namespace morvane
