// The window's tests run under the program's own application object, so an
// error escaping a handler takes the same way to the report as in the program.
// Each test program registers one, headless unless a display is asked for.
#pragma once

#include "platform/controls/ErrorReport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {

class ApplicationEnvironment : public ::testing::Environment {
public:
    // `scaleFactor`: the device pixel ratio for the whole program (it is fixed
    // when the application object is made), or nullptr for the display's own.
    explicit ApplicationEnvironment(const char* name, const char* scaleFactor = nullptr)
        : scaleFactor_(scaleFactor) {
        std::strncpy(name_, name, sizeof name_ - 1);
    }

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (scaleFactor_ != nullptr) {
            qputenv("QT_SCALE_FACTOR", scaleFactor_);
        }
        app_ = std::make_unique<TApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    const char* scaleFactor_;
    int argc_ = 1;
    char name_[32] = {};
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TApplication> app_;
};

} // namespace morvane::test
