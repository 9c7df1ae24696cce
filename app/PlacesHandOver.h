// One window for "Open with": a start given paths while a window is open
// hands them to that window over a local socket instead of opening another,
// as a file manager expects. Only the user's own processes can reach the
// socket; a plain start still opens a window of its own.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLocalServer;

namespace morvane {

// Where the open window listens: in $XDG_RUNTIME_DIR, else in a folder of
// the user's own under the temporary folder.
QString HandOverSocketPath();

// Hands `places` to the window listening at `socketPath`; true once it has
// taken them, false when no window listens (or it does not answer).
bool HandOverPlaces(const std::vector<QByteArray>& places,
                    const QString& socketPath = HandOverSocketPath());

class PlacesReceiver : public QObject {
    Q_OBJECT
public:
    // Listens at `socketPath` unless a live window does already (a socket
    // left by one that ended is replaced) and calls `onPlaces` with what
    // each later start hands over.
    explicit PlacesReceiver(std::function<void(std::vector<QByteArray>)> onPlaces,
                            const QString& socketPath = HandOverSocketPath(),
                            QObject* parent = nullptr);
    ~PlacesReceiver() override;
    bool IsListening() const;

private:
    void TakeConnection();
    std::function<void(std::vector<QByteArray>)> onPlaces_;
    QLocalServer* server_;
};

} // namespace morvane
