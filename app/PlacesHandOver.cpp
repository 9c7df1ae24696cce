/*
 * Carries a list of paths from one process to another over a local socket and confirms it with a
 * single byte. The sender writes a size followed by the body that Message builds; the receiver
 * waits until the body is whole, checks it with ReadPlaces, answers, and passes the list to its
 * callback. Both ends share the constants and the layout, so a change must suit both. The sender
 * blocks with timeouts, while the receiver works from signals and needs a running event loop.
 */
#include "app/PlacesHandOver.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <optional>
#include <unistd.h>

namespace morvane {

namespace {

constexpr quint32 kMagic = 0x4D4F5256; // "MORV"
constexpr char kTaken = 'K';
// What one hand-over may carry: a file manager's selection, not a flood.
constexpr quint32 kMaxPlaces = 4096;
constexpr qint64 kMaxMessageBytes = 4 << 20;
// Applies to each wait separately, so connecting, writing and awaiting the answer can together
// take longer than this.
constexpr int kAnswerMilliseconds = 3000;

// For the single place /a the body is 4 bytes of magic, 4 of count, 4 of length and 2 of path: 14,
// sent after a 4-byte size, so 18 in all.
QByteArray Message(const std::vector<QByteArray>& places) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << kMagic << static_cast<quint32>(places.size());
    for (const QByteArray& place : places) {
        out << place;
    }
    QByteArray message;
    QDataStream framed(&message, QIODevice::WriteOnly);
    framed << static_cast<quint32>(body.size());
    return message + body;
}

// The places of a whole message, or nothing for one that is not ours.
std::optional<std::vector<QByteArray>> ReadPlaces(const QByteArray& body) {
    QDataStream in(body);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    if (magic != kMagic || count > kMaxPlaces) {
        return std::nullopt;
    }
    std::vector<QByteArray> places;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray place;
        in >> place;
        // A body cut short shows in the status after the read. One bad place rejects the whole
        // message, so a partial list is not handed over.
        if (in.status() != QDataStream::Ok || place.isEmpty()) {
            return std::nullopt;
        }
        places.push_back(place);
    }
    return places;
}

} // namespace

QString HandOverSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/morvane-open.socket");
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/morvane-%1").arg(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/open.socket");
}

bool HandOverPlaces(const std::vector<QByteArray>& places, const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kAnswerMilliseconds)) {
        return false;
    }
    socket.write(Message(places));
    if (!socket.waitForBytesWritten(kAnswerMilliseconds)) {
        return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAnswerMilliseconds)) {
            return false;
        }
    }
    return socket.read(1) == QByteArray(1, kTaken);
}

PlacesReceiver::PlacesReceiver(std::function<void(std::vector<QByteArray>)> onPlaces,
                               const QString& socketPath, QObject* parent)
    : QObject(parent), onPlaces_(std::move(onPlaces)), server_(new QLocalServer(this)) {
    // Set before listen, since the option takes effect when the socket is created.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A window that answers keeps the socket; a socket nobody answers is
    // left from one that ended.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (!probe.waitForConnected(kAnswerMilliseconds)) {
        QLocalServer::removeServer(socketPath);
        server_->listen(socketPath);
    }
    connect(server_, &QLocalServer::newConnection, this, &PlacesReceiver::TakeConnection);
}

PlacesReceiver::~PlacesReceiver() = default;

// False when the constructor's probe found another window answering, or when listen failed.
bool PlacesReceiver::IsListening() const {
    return server_->isListening();
}

void PlacesReceiver::TakeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < 4) {
                return;
            }
            // peek leaves the size in the buffer, so the next readyRead can start over if the body
            // has not all arrived.
            QDataStream header(socket->peek(4));
            quint32 size = 0;
            header >> size;
            if (size > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < 4 + static_cast<qint64>(size)) {
                return;
            }
            socket->read(4);
            const auto places = ReadPlaces(socket->read(size));
            if (!places) {
                socket->abort();
                return;
            }
            // Answered before the callback runs, so the sender's wait does not include the time
            // onPlaces_ takes.
            socket->write(QByteArray(1, kTaken));
            socket->flush();
            socket->disconnectFromServer();
            onPlaces_(*places);
        });
    }
}

} // namespace morvane
