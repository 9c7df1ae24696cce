// The window's tests on a display of device pixel ratio 2.
#include "platform/controls/ErrorReport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ScaledEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("QT_SCALE_FACTOR", "2");
        app_ = std::make_unique<morvane::TApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "morvane-hidpi-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<morvane::TApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScaledEnvironment);

} // namespace
