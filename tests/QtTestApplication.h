// The one QApplication of a test executable. Including this header in any test
// source of an executable registers a GoogleTest environment that creates it
// before the first test (headless unless QT_QPA_PLATFORM says otherwise) and
// deletes it after the last.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QApplication::instance() != nullptr)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "morvane-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

inline const bool kQtApplicationRegistered =
    (::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment), true);

} // namespace morvane::test
