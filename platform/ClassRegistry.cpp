/*
 * Turns class names into new components through one process-wide table of factories. The table is
 * built with its built-in classes on first use, and registration, lookup and creation all reach it
 * through the same accessor, so a class can be registered before anything else has touched the
 * table. Names are lower-cased on the way in and on lookup, so the keys written out here must
 * already be in lower case.
 */
#include "platform/ClassRegistry.h"

#include "platform/CheckBox.h"
#include "platform/ControlList.h"
#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/SaveDialog.h"
#include "platform/Splitter.h"
#include "platform/Timer.h"

#include <QHash>

namespace morvane {

namespace {
// Keyed by the lower-case name: class names are case-insensitive identifiers.
QHash<QString, ComponentFactory>& Factories() {
    static QHash<QString, ComponentFactory> factories = [] {
        QHash<QString, ComponentFactory> builtIn;
        builtIn.insert(QStringLiteral("tpanel"), [](QObject* o) { return new TPanel(o); });
        builtIn.insert(QStringLiteral("tform"), [](QObject* o) { return new TForm(o); });
        builtIn.insert(QStringLiteral("ttimer"), [](QObject* o) { return new TTimer(o); });
        builtIn.insert(QStringLiteral("tlabel"), [](QObject* o) { return new TLabel(o); });
        builtIn.insert(QStringLiteral("tcheckbox"), [](QObject* o) { return new TCheckBox(o); });
        builtIn.insert(QStringLiteral("timage"), [](QObject* o) { return new TImage(o); });
        builtIn.insert(QStringLiteral("tsplitter"), [](QObject* o) { return new TSplitter(o); });
        builtIn.insert(QStringLiteral("tcontrollist"),
                       [](QObject* o) { return new TControlList(o); });
        builtIn.insert(QStringLiteral("tsavepicturedialog"),
                       [](QObject* o) { return new TSavePictureDialog(o); });
        return builtIn;
    }();
    return factories;
}
} // namespace

void RegisterComponentClass(const QString& className, ComponentFactory factory) {
    // insert replaces an existing entry: registering "TPanel" again makes later creations use the
    // new factory.
    Factories().insert(className.toLower(), std::move(factory));
}

bool IsComponentClassRegistered(const QString& className) {
    return Factories().contains(className.toLower());
}

QObject* CreateComponent(const QString& className, QObject* owner) {
    auto& factories = Factories();
    const auto it = factories.find(className.toLower());
    if (it == factories.end()) {
        // Reports the name as the caller spelled it, not the lower-case key.
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    }
    return (*it)(owner);
}

} // namespace morvane
