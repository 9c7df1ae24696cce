// TTimer over QTimer: fires OnTimer every Interval milliseconds on the UI
// thread while Enabled, Interval > 0 and OnTimer is assigned.
#pragma once

#include "platform/base/Component.h"

#include <QTimer>

namespace morvane {

class TTimer : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(morvane::TNotifyEvent OnTimer READ OnTimer WRITE SetOnTimer)
    Q_CLASSINFO("Default.Enabled", "True")
    Q_CLASSINFO("Default.Interval", "1000")
public:
    explicit TTimer(QObject* AOwner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& value);

    // Whether the underlying timer is counting (Enabled, Interval > 0, OnTimer set).
    bool Running() const { return FTimer.isActive(); }

protected:
    // Called at each tick; raises OnTimer.
    virtual void Timer();

private:
    void Update();

    QTimer FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
    TNotifyEvent FOnTimer;
};

} // namespace morvane
