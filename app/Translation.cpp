/*
 * Keeps at most one translator installed, held in a static that both functions share.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace morvane {

namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool InstallTranslation(const QLocale& locale) {
    // Done before loading, so a failed load leaves the texts as written, not in the previous
    // language.
    RemoveTranslation();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("morvane"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    // QCoreApplication does not take ownership, so the translator must be kept alive here.
    Installed() = std::move(translator);
    return true;
}

void RemoveTranslation() {
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
}

} // namespace morvane
