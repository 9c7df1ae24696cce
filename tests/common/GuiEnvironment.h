// Theme icons and pixmaps need a GUI application. Including this header in
// one source of a test executable makes one for the whole run, unless the
// suite already has an application object.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::testing {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

inline ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace morvane::testing
