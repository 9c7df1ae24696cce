/*
 * Answers whether the application is active from a replaceable query, falling back on Qt while
 * none is set.
 */
#include "pack/Zorq.ApplicationState.h"

#include <QGuiApplication>
#include <utility>

namespace morvane {

namespace {
std::function<bool()>& ApplicationActiveQuery() {
    // Created on first use, so static initialisers may call in too.
    static std::function<bool()> query;
    return query;
}
} // namespace

bool IsApplicationActive() {
    if (const auto& query = ApplicationActiveQuery()) {
        return query();
    }
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void SetApplicationActiveQuery(std::function<bool()> query) {
    ApplicationActiveQuery() = std::move(query);
}

} // namespace morvane
