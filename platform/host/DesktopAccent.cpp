/*
 * Looks up the accent colour in two places and returns the first that yields one. The settings
 * portal is asked over the session bus within a small time budget; if that gives nullopt, the KDE
 * settings file is scanned line by line. Both ways check their channel values and pack them with
 * AccentDword, so callers see one format. A failed step gives nullopt rather than an exception,
 * and no answer is remembered, so each lookup asks again.
 */
#include "platform/host/DesktopAccent.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Takes "#rrggbb" or decimal "r,g,b". "#3daee9" and "61,174,233" both give 61, 174, 233 and so
// 0xFFE9AE3D, with red in the low byte.
std::optional<std::uint32_t> ParseRgbTriple(QString text) {
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('#')) && text.size() == 7) {
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (!ok) {
            return std::nullopt;
        }
        return AccentDword(static_cast<int>((rgb >> 16) & 0xFF),
                           static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    }
    const QStringList parts = text.split(QLatin1Char(','));
    // A fourth part is tolerated but not looked at; only the first three are parsed.
    if (parts.size() < 3 || parts.size() > 4) {
        return std::nullopt;
    }
    int channel[3] = {};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        channel[k] = parts[k].trimmed().toInt(&ok);
        if (!ok || channel[k] < 0 || channel[k] > 255) {
            return std::nullopt;
        }
    }
    return AccentDword(channel[0], channel[1], channel[2]);
}

// Must be asked before QDBusConnection::sessionBus(), since that call already tries to connect.
bool SessionBusAddressKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    // Without an address libdbus would fall back to autolaunching a bus;
    // only the standard per-user socket is worth trying.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

std::optional<std::uint32_t> AccentFromPortalReply(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    QVariant v = reply.arguments().first();
    // Read wraps the value in one more variant than ReadOne does.
    for (int depth = 0; depth < 3 && v.canConvert<QDBusVariant>() &&
                        v.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        v = v.value<QDBusVariant>().variant();
    }
    // Qt leaves a structure it has no registered type for as a QDBusArgument, so a plain value
    // here is not a colour.
    if (v.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument arg = v.value<QDBusArgument>();
    // The extraction below reads exactly three doubles, so the signature has to be settled first.
    if (arg.currentSignature() != QLatin1String("(ddd)")) {
        return std::nullopt;
    }
    double rgb[3] = {};
    arg.beginStructure();
    arg >> rgb[0] >> rgb[1] >> rgb[2];
    arg.endStructure();
    int channel[3] = {};
    for (int k = 0; k < 3; ++k) {
        // Outside 0..1 the portal means "no accent chosen".
        if (!(rgb[k] >= 0.0 && rgb[k] <= 1.0)) {
            return std::nullopt;
        }
        // The negated range test above also turns away NaN, so the result is within 0 to 255; 0.5
        // becomes 127.5 and rounds to 128.
        channel[k] = static_cast<int>(std::lround(rgb[k] * 255.0));
    }
    return AccentDword(channel[0], channel[1], channel[2]);
}

} // namespace

std::optional<std::uint32_t> PortalAccentColor(int timeoutMs) {
    // Callers can shorten the wait but not extend it past 100 ms; zero or less skips the portal.
    timeoutMs = std::clamp(timeoutMs, 0, 100);
    if (timeoutMs == 0 || !SessionBusAddressKnown()) {
        return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
    // ReadOne is the current method; older portals only have Read.
    for (const char* method : {"ReadOne", "Read"}) {
        // Both methods share one budget: if "ReadOne" fails after 30 ms, "Read" gets 70. The check
        // for nothing left also keeps -1 from reaching Qt, which would take it as its own much
        // longer default.
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0) {
            return std::nullopt;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, objectPath, interface, QLatin1String(method));
        call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color");
        const QDBusMessage reply = bus.call(call, QDBus::Block, left);
        // A reply settles the matter even when it holds no usable colour; "Read" is not tried
        // after it.
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return AccentFromPortalReply(reply);
        }
        // Only an unknown method is a reason to try the older name. Other errors, such as a
        // timeout or an absent service, would just repeat.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> KdeAccentColor(const QString& kdeglobalsPath) {
    QFile file(kdeglobalsPath);
    // A settings file of more than a megabyte is not kdeglobals.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 1024 * 1024) {
        return std::nullopt;
    }
    bool inGeneral = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The whole header must match, so a nested group such as "[General][Other]" ends the
            // section.
            inGeneral = line == QLatin1String("[General]");
            continue;
        }
        if (inGeneral && line.startsWith(QLatin1String("AccentColor="))) {
            // 12 is the length of "AccentColor=". The first such line decides, even if its value
            // does not parse.
            return ParseRgbTriple(line.mid(12));
        }
    }
    return std::nullopt;
}

QString KdeGlobalsPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/kdeglobals");
}

std::optional<std::uint32_t> DesktopAccentColor() {
    if (std::optional<std::uint32_t> portal = PortalAccentColor()) {
        return portal;
    }
    return KdeAccentColor(KdeGlobalsPath());
}

} // namespace morvane
