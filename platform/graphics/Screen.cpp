#include "platform/graphics/Screen.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace morvane {
namespace {

QStringList LoadFamilies() {
    QStringList families;
    for (QString family : QFontDatabase::families()) {
        // Qt tells apart families of several foundries as "Name [Foundry]".
        const qsizetype bracket = family.indexOf(QLatin1String(" ["));
        if (bracket > 0)
            family.truncate(bracket);
        families.append(family);
    }
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}

} // namespace

const QStringList& Screen::Fonts() {
    // Without an application there is no font database yet; do not remember
    // that empty answer.
    if (QGuiApplication::instance() == nullptr) {
        static const QStringList none;
        return none;
    }
    // The font set does not change while the program runs.
    static const QStringList families = LoadFamilies();
    return families;
}

bool Screen::HasFont(const QString& family) {
    return Fonts().contains(family, Qt::CaseInsensitive);
}

} // namespace morvane
