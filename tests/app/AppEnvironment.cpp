/*
 * Registers, during static initialisation, the environment that owns the application object.
 */
#include "app/ApplicationEnvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new morvane::test::ApplicationEnvironment("morvane-tests"));

} // namespace
