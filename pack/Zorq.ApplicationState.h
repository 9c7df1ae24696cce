// Whether this application is the active one: the controls' animations (a
// button's state fade, the progress bar's band) run only then.
#pragma once

#include <functional>

namespace morvane {

// By default Qt's application state answers; SetApplicationActiveQuery
// replaces the question (nullptr restores the default), for tests.
bool IsApplicationActive();
void SetApplicationActiveQuery(std::function<bool()> query);

} // namespace morvane
