// The window's tests on a display of device pixel ratio 2.
#include "app/ApplicationEnvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new morvane::test::ApplicationEnvironment("morvane-hidpi-tests", "2"));

} // namespace
