/*
 * Turns a parsed form description into live components, either onto an existing root or as a new
 * tree. Build works depth first: it creates or checks an object, names and parents it, applies its
 * properties and then descends to its children. References to other components are queued and
 * written by ResolveReferences once the whole tree exists, while event handlers are bound at once.
 * Loaded is called on the components last. When a step before that throws, Abandon frees what was
 * created and the error goes on to the caller.
 */
#include "platform/streaming/FormBuilder.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/Component.h"
#include "platform/base/ControlTypes.h"
#include "platform/base/Errors.h"
#include "platform/base/EventTypes.h"
#include "platform/base/Persistent.h"
#include "platform/base/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StandardClasses.h"

#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace morvane {

namespace {

class Builder {
public:
    // root: the object the description's top object is (a form), or null
    // when the top object is created; owner: who owns created objects.
    Builder(QObject* root, QObject* owner) : root_(root), owner_(owner) {}

    // Creates an object when existing is null, otherwise fills the one given. The owner and the
    // visual parent are separate: children at any depth belong to owner_, while parent follows the
    // nesting of controls.
    void Build(const FormObject& desc, QObject* existing, QObject* owner, TControl* parent) {
        if (existing == nullptr && owner == nullptr) {
            owner = owner_;
        }
        QObject* obj = existing;
        if (obj == nullptr) {
            try {
                obj = CreateComponent(desc.className, owner);
            } catch (const EMorvaneError& e) {
                // Adds the line of the description to the error. The code here and below counts on
                // FailAtLine not returning, as obj would still be null.
                FailAtLine(desc.line, e.Message());
            }
            // Recorded before anything else can throw, so that Abandon finds it.
            created_.emplace_back(obj);
            if (root_ == nullptr) {
                root_ = obj;
            }
            // Without an owner from the caller, the top object becomes the owner of everything
            // created below it.
            if (owner_ == nullptr) {
                owner_ = obj;
            }
        } else if (!InheritsClass(obj, desc.className)) {
            FailAtLine(desc.line, QStringLiteral("expected class %1 but found '%2'")
                                      .arg(ClassName(obj), desc.className));
        }
        if (!desc.name.isEmpty()) {
            obj->setObjectName(desc.name);
        }
        ComponentCore* component = AsComponent(obj);
        if (component != nullptr) {
            // Opens the loading state that Loaded closes, in CallLoaded after success or in
            // Abandon after a failure.
            component->BeginLoading();
            loaded_.emplace_back(obj);
        }
        auto* control = qobject_cast<TControl*>(obj);
        if (control != nullptr && parent != nullptr) {
            // Done before the properties are applied, so their setters run with the parent already
            // in place.
            control->SetParent(parent);
        }
        // All sort keys are worked out before the first Apply, so an unknown property name found
        // there stops the read before this object has any property set.
        for (const FormProperty* prop : InPublishedOrder(obj, desc)) {
            Apply(obj, *prop);
        }
        for (const FormObject& child : desc.children) {
            // A component that is not a control passes its own parent on, so controls nested in it
            // land in the nearest control above.
            Build(child, nullptr, owner_, control != nullptr ? control : parent);
        }
    }

    // Runs after the whole tree is built, so a component may refer to one that is described
    // further down. The word nil, in any case, writes a null pointer.
    void ResolveReferences() {
        for (const Fixup& f : fixups_) {
            QObject* target = nullptr;
            if (f.name.compare(QLatin1String("nil"), Qt::CaseInsensitive) != 0) {
                target = FindByName(f.name);
                if (target == nullptr) {
                    FailAtLine(f.line, QStringLiteral("component '%1' not found").arg(f.name));
                }
            }
            SetChecked(f.object, f.prop, QVariant::fromValue(target), f.line);
        }
    }

    // Goes in creation order, an object before its children, once all properties and references
    // are set.
    void CallLoaded() {
        for (const QPointer<QObject>& obj : loaded_) {
            if (ComponentCore* c = AsComponent(obj.data())) {
                c->Loaded();
            }
        }
    }

    // Frees what this read created, newest first (the root is never among them).
    void Abandon() {
        // Children go before the objects they were created under. Deleting an owner may already
        // have deleted others; their QPointers then read null, and deleting null does nothing. A
        // top object made by BuildComponent is in this list as well and is freed too.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            delete it->data();
        }
        created_.clear();
        // What is left is an existing root passed in by the caller: it survives and must not stay
        // in the loading state.
        for (const QPointer<QObject>& obj : loaded_) {
            if (ComponentCore* c = AsComponent(obj.data())) {
                c->Loaded();
            }
        }
    }

    // Meaningful after a successful Run only; after Abandon it may point to a freed object.
    QObject* Root() const { return root_; }

private:
    // A component reference waiting for its target: the object and property to write, the name to
    // look up and the line to report if it is not found.
    struct Fixup {
        QPointer<QObject> object;
        TPropInfo prop;
        QString name;
        int line;
    };

    // Walks up the superclasses, so a root of a derived class accepts a description written for
    // its base.
    static bool InheritsClass(const QObject* obj, const QString& className) {
        for (const QMetaObject* m = obj->metaObject(); m != nullptr; m = m->superClass()) {
            if (ClassName(m).compare(className, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // Where a property path sorts: the published index of each segment.
    std::vector<const FormProperty*> InPublishedOrder(QObject* obj, const FormObject& desc) {
        struct Keyed {
            std::vector<int> key;
            const FormProperty* prop;
        };
        std::vector<Keyed> keyed;
        for (const FormProperty& p : desc.properties) {
            keyed.push_back({OrderKey(obj, p), &p});
        }
        // Keys compare element by element: with Top at index 3, Font at 5 and Size at 2 within the
        // font, Top has the key {3} and Font.Size {5, 2}, so Top is set first. Equal keys keep the
        // order of the text, so of two entries for one property the later one is written last.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        std::vector<const FormProperty*> result;
        for (const Keyed& k : keyed) {
            result.push_back(k.prop);
        }
        return result;
    }

    std::vector<int> OrderKey(QObject* obj, const FormProperty& p) {
        std::vector<int> key;
        QObject* current = obj;
        const QStringList segments = p.path.split(u'.');
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (current == nullptr) {
                // The path went through something that is not an object or is not assigned. The 0
                // is just a filler; Apply walks the same path and reports the error.
                key.push_back(0);
                continue;
            }
            const std::vector<TPropInfo> list = GetPropList(current);
            const auto it = std::find_if(list.begin(), list.end(), [&](const TPropInfo& info) {
                return info.Name.compare(segments[i], Qt::CaseInsensitive) == 0;
            });
            if (it == list.end()) {
                FailAtLine(p.line, QStringLiteral("property %1 does not exist in %2")
                                       .arg(segments[i], ClassName(current)));
            }
            key.push_back(static_cast<int>(it - list.begin()));
            // Only an object property with segments left is followed; the last segment needs its
            // index alone.
            current = (i + 1 < segments.size() && it->Kind == TTypeKind::tkClass)
                          ? it->Meta.read(current).value<QObject*>()
                          : nullptr;
        }
        return key;
    }

    // Follows the path to the object that holds the last property, then acts on that property's
    // kind: an event is bound, a component reference is queued and a plain value is set at once.
    void Apply(QObject* obj, const FormProperty& p) {
        const QStringList segments = p.path.split(u'.');
        QObject* target = obj;
        // Stops before the last segment: for Font.Size it runs once, for Font, and for Top not at
        // all.
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            const std::optional<TPropInfo> group = GetPropInfo(target, segments[i]);
            if (!group || group->Kind != TTypeKind::tkClass) {
                FailAtLine(p.line, QStringLiteral("%1 is not an object property of %2")
                                       .arg(segments[i], ClassName(target)));
            }
            QObject* next = group->Meta.read(target).value<QObject*>();
            if (next == nullptr) {
                FailAtLine(
                    p.line,
                    QStringLiteral("%1 of %2 is not assigned").arg(segments[i], ClassName(target)));
            }
            target = next;
        }
        const std::optional<TPropInfo> info = GetPropInfo(target, segments.last());
        if (!info) {
            FailAtLine(p.line, QStringLiteral("property %1 does not exist in %2")
                                   .arg(segments.last(), ClassName(target)));
        }
        const FormValue& v = p.value;
        if (info->Kind == TTypeKind::tkMethod) {
            BindEvent(target, *info, v);
            return;
        }
        if (info->Kind == TTypeKind::tkClass) {
            if (v.kind != FormValue::Kind::Identifier) {
                FailAtLine(v.line, QStringLiteral("expected a component name for %1").arg(p.path));
            }
            // The named component may not have been created yet, so the write is left to
            // ResolveReferences.
            fixups_.push_back({target, *info, v.text, v.line});
            return;
        }
        SetChecked(target, *info, ToVariant(v), v.line);
    }

    static QVariant ToVariant(const FormValue& v) {
        switch (v.kind) {
        case FormValue::Kind::Integer:
            return v.integer;
        case FormValue::Kind::Float:
            return v.real;
        case FormValue::Kind::String:
        case FormValue::Kind::Identifier:
            return v.text;
        case FormValue::Kind::Set:
            // A set travels as text, its elements joined by commas in brackets; an empty one gives
            // [].
            return QLatin1Char('[') + v.elements.join(QLatin1Char(',')) + QLatin1Char(']');
        case FormValue::Kind::List: {
            QStringList list;
            for (const FormValue& item : v.items) {
                list << ToVariant(item).toString();
            }
            return list;
        }
        }
        return {};
    }

    // Sets a value and turns a failure into an error with line, class and property. An EReadError
    // goes through unchanged, so it gets no second prefix; its handler therefore has to stand
    // before the general one.
    static void SetChecked(QObject* target, const TPropInfo& info, const QVariant& value,
                           int line) {
        try {
            SetPropValue(target, info, value);
        } catch (const EReadError&) {
            throw;
        } catch (const EMorvaneError& e) {
            FailAtLine(line,
                       QStringLiteral("%1.%2: %3").arg(ClassName(target), info.Name, e.Message()));
        }
    }

    void BindEvent(QObject* target, const TPropInfo& info, const FormValue& v) {
        if (v.kind != FormValue::Kind::Identifier) {
            FailAtLine(v.line, QStringLiteral("expected a method name for %1").arg(info.Name));
        }
        // Handlers are methods of the owner (the form), else of the top object.
        QObject* handlerOwner = owner_ != nullptr ? owner_ : root_;
        const QMetaObject* meta = handlerOwner->metaObject();
        QMetaMethod method;
        for (int i = 0; i < meta->methodCount(); ++i) {
            // Matches on the name alone, ignoring case, among the methods known to the
            // meta-object, inherited ones included. Whether the signature fits is decided by
            // BindEventHandler below.
            if (QString::fromLatin1(meta->method(i).name()).compare(v.text, Qt::CaseInsensitive) ==
                0) {
                method = meta->method(i);
                break;
            }
        }
        if (!method.isValid()) {
            FailAtLine(v.line, QStringLiteral("method '%1' not found").arg(v.text));
        }
        const QVariant bound = BindEventHandler(info.Meta.metaType(), handlerOwner, method);
        if (!bound.isValid()) {
            FailAtLine(
                v.line,
                QStringLiteral("method '%1' does not match the event %2").arg(v.text, info.Name));
        }
        info.Meta.write(target, bound);
        // Records which method serves which event, under the method's declared spelling. The map
        // is read, extended and written back, so the entries of events bound earlier stay.
        QVariantMap names = target->property(kBoundEventsProperty).toMap();
        names.insert(info.Name, method.name());
        target->setProperty(kBoundEventsProperty, names);
    }

    // Looks in the owner first and then in the top object, trying the object's own name before the
    // components it holds. Null means not found, and the caller reports it.
    QObject* FindByName(const QString& name) const {
        for (QObject* scope : {owner_, root_}) {
            if (scope == nullptr) {
                continue;
            }
            if (scope->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                return scope;
            }
            if (const ComponentCore* c = AsComponent(scope)) {
                if (QObject* found = c->FindComponent(name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    QObject* root_;
    QObject* owner_;
    // QPointers, because deleting one object can delete others in the list.
    std::vector<QPointer<QObject>> created_;
    std::vector<QPointer<QObject>> loaded_;
    std::vector<Fixup> fixups_;
};

// CallLoaded stands outside the try: inside it, a throw from Loaded would make Abandon call Loaded
// again on objects that had already finished loading.
void Run(Builder& builder, const FormObject& desc, QObject* existing, QObject* owner,
         TControl* parent) {
    try {
        builder.Build(desc, existing, owner, parent);
        builder.ResolveReferences();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    builder.CallLoaded();
}

} // namespace

// The top object of the tree describes root itself, so its class is checked and not created. After
// an error the new components are gone, but properties already set on root keep their new values.
void BuildFormInto(QObject* root, const FormObject& tree) {
    RegisterStandardClasses();
    Builder builder(root, root);
    Run(builder, tree, root, root, nullptr);
}

// Builder starts without a root and takes the first object it creates as such, which is what the
// caller gets. A null owner makes that object the owner of the rest.
QObject* BuildComponent(const FormObject& tree, QObject* owner, TControl* parent) {
    RegisterStandardClasses();
    Builder builder(nullptr, owner);
    Run(builder, tree, nullptr, owner, parent);
    return builder.Root();
}

} // namespace morvane
