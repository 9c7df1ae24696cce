/*
 * Lets three properties control one QTimer: the setters call Update, which alone starts or stops
 * it, and each timeout goes through Timer to the handler.
 */
#include "platform/Timer.h"

namespace morvane {

TTimer::TTimer(QObject* AOwner) : TComponent(AOwner) {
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
        // Starting an already running QTimer begins a new full interval.
        FTimer.start(FInterval);
    } else {
        FTimer.stop();
    }
}

void TTimer::Timer() {
    if (FOnTimer) {
        FOnTimer(this);
    }
}

} // namespace morvane
