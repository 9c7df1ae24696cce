/*
 * Keeps a QTimer running exactly while the conditions for ticking hold; the setters change one
 * condition each and leave starting and stopping to Update.
 */
#include "platform/controls/Timer.h"

#include "platform/controls/ErrorReport.h"

namespace morvane {

TTimer::TTimer(QObject* AOwner) : TComponent(AOwner) {
    // Qt's default coarse timer may stray by 5% of the interval.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Timer(); });
}

void TTimer::SetEnabled(bool value) {
    if (FEnabled != value) {
        FEnabled = value;
        Update();
    }
}

void TTimer::SetInterval(int value) {
    if (FInterval != value) {
        FInterval = value;
        Update();
    }
}

void TTimer::SetOnTimer(const TNotifyEvent& value) {
    FOnTimer = value;
    Update();
}

void TTimer::Update() {
    if (FEnabled && FInterval > 0 && FOnTimer) {
        // Starting a running timer begins its interval anew, so a new handler also restarts the
        // count.
        FTimer.start(FInterval);
    } else {
        FTimer.stop();
    }
}

void TTimer::Timer() {
    // A failing handler is reported here rather than unwinding through the
    // timer's signal delivery.
    if (FOnTimer) {
        HandleExceptions([this] { FOnTimer(this); });
    }
}

} // namespace morvane
