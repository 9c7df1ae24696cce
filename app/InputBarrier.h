// One load at a time. A load holds the user-interface thread, so clicks and
// keys made meanwhile queue up and would arrive afterwards, each starting
// another load. While a barrier is raised and until the input queued during
// it has been delivered, the window's mouse, key and drop input is dropped.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace morvane {

class InputBarrier : public QObject {
    Q_OBJECT
public:
    explicit InputBarrier(QWidget* window);
    ~InputBarrier() override;

    bool Raised() const { return FRaised; }

    // The one way through a raised barrier, so a load can be stopped: the
    // mouse reaches `control` (and only it), and Esc calls `onEscape`
    // instead of going anywhere.
    void SetPassage(QWidget* control, std::function<void()> onEscape);

    // Raised for the scope's lifetime; on leaving, the input that queued up
    // meanwhile is delivered (and dropped) before the barrier falls.
    class Scope {
    public:
        explicit Scope(InputBarrier& barrier);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        InputBarrier& FBarrier;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Lower();
    bool PassesThrough(const QObject* watched, QEvent* event) const;

    QPointer<QWidget> FWindow;
    bool FRaised = false;
    QPointer<QWidget> FPassage;
    std::function<void()> FOnEscape;
};

} // namespace morvane
