// The window's tests run under the program's own application object, so an
// error escaping a handler takes the same way to the report as in the program.
#include "platform/controls/ErrorReport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<morvane::TApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "morvane-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<morvane::TApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
