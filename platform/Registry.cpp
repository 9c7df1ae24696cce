/*
 * Answers read-only registry lookups from the text of Wine's user.reg and fills in one missing
 * value, the accent colour, from the desktop. TRegistry asks its source for a whole key, keeps the
 * result as a snapshot and serves value reads from it, so a key must be opened before values are
 * read. The default source, a UserRegistry over a WineRegistryFile, is built on first use in a
 * slot shared under a mutex. Sources and parsers report failure as nullopt; only TRegistry's value
 * reads raise exceptions. Key paths and value names are lower-cased both when stored and when
 * looked up.
 */
#include "platform/Registry.h"

#include "platform/Errors.h"
#include "platform/SystemDirectory.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <cmath>

namespace morvane {

namespace {

// user.reg files are a few megabytes; anything far larger is not one.
constexpr qint64 kMaxRegistryFileBytes = 256LL * 1024 * 1024;
// Compared with the output of NormalizeKeyPath and with lower-cased value names, so both constants
// must stay in lower case and the path without outer backslashes.
const QString kAccentKey = QStringLiteral("software\\microsoft\\windows\\dwm");
const QString kAccentValue = QStringLiteral("accentcolor");

// Applied to the requested path and to the headers in the file alike, so `\Software\Wine\` and
// `software\wine` compare equal.
QString NormalizeKeyPath(QString path) {
    path = path.trimmed();
    while (path.startsWith(QLatin1Char('\\'))) {
        path.remove(0, 1);
    }
    while (path.endsWith(QLatin1Char('\\'))) {
        path.chop(1);
    }
    return path.toLower();
}

// Reads a quoted string starting after its opening quote; returns the index
// after the closing quote, or -1 when it is not closed.
qsizetype ReadQuoted(const QString& line, qsizetype i, QString& out) {
    // Decoded text is appended to `out`, which is not cleared first; on a -1 return it holds
    // whatever was read up to the end of the line.
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == u'"') {
            return i + 1;
        }
        // A backslash that is the last character of the line has nothing to escape and is copied
        // as it is; the quote is then unclosed and the result is -1.
        if (c == u'\\' && i + 1 < line.size()) {
            const QChar e = line[i + 1];
            i += 2;
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case '0':
                out += QChar(0);
                break;
            case 'x': {
                qsizetype start = i;
                // Takes at most four hex digits, so `\x00e9b` gives U+00E9 followed by a plain
                // `b`. With no digit after the x the conversion fails and nothing is appended.
                while (i < line.size() && i - start < 4 && isxdigit(line[i].toLatin1())) {
                    ++i;
                }
                bool ok = false;
                const uint code = line.mid(start, i - start).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(static_cast<char16_t>(code));
                }
                break;
            }
            default:
                // Covers `\"` and `\\`, which stand for the second character itself.
                out += e;
                break;
            }
            continue;
        }
        out += c;
        ++i;
    }
    return -1;
}

// Headers in the file double their backslashes, while callers pass paths with single ones. Only
// pairs are collapsed; a lone backslash stays.
QString UnescapeKey(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size() && raw[i + 1] == u'\\') {
            out += u'\\';
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// Returns nullopt for lines that are not values, such as continuation lines of long hex data,
// which start with neither `@=` nor a quote. A value of an unsupported type is still returned, as
// rdUnknown, so that it counts as existing and reading it reports a wrong type, not a missing
// value.
std::optional<RegistryValue> ParseValueLine(const QString& line) {
    RegistryValue value;
    qsizetype i = 0;
    if (line.startsWith(QLatin1String("@="))) {
        // The default value keeps the empty Name, which is also its key in RegistryKey.
        i = 2;
    } else if (line.startsWith(QLatin1Char('"'))) {
        i = ReadQuoted(line, 1, value.Name);
        if (i < 0 || i >= line.size() || line[i] != u'=') {
            return std::nullopt;
        }
        ++i;
    } else {
        return std::nullopt;
    }
    const QString data = line.mid(i);
    if (data.startsWith(QLatin1Char('"'))) {
        value.Type = TRegDataType::rdString;
        if (ReadQuoted(data, 1, value.Text) < 0) {
            return std::nullopt;
        }
    } else if (data.startsWith(QLatin1String("str(2):\""))) {
        value.Type = TRegDataType::rdExpandString;
        // 8 is the length of `str(2):"`, so reading starts just after the opening quote.
        if (ReadQuoted(data, 8, value.Text) < 0) {
            return std::nullopt;
        }
    } else if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const QString digits = data.mid(6).trimmed();
        value.Dword = digits.toUInt(&ok, 16);
        // The length check also turns away numbers padded with zeros beyond eight digits, which
        // toUInt alone would accept.
        value.Type = ok && digits.size() <= 8 ? TRegDataType::rdInteger : TRegDataType::rdUnknown;
    } else if (data.startsWith(QLatin1String("hex:"))) {
        // Only the type is recorded; the bytes themselves are not kept.
        value.Type = TRegDataType::rdBinary;
    } else {
        value.Type = TRegDataType::rdUnknown; // multi-strings, qwords, other hex(n)
    }
    return value;
}

// Accepts `#rrggbb` or decimal `r,g,b` with an optional fourth part, which is ignored without
// being checked. `#3daee9` and `61,174,233` both give 0xFFE9AE3D, since AccentDword puts blue in
// the higher byte and red in the lowest.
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
    // The loop peels off nested variants, at most three deep, until something else is left. A
    // structure without a registered Qt type arrives as a QDBusArgument still to be demarshalled,
    // hence the type check after it.
    QVariant v = reply.arguments().first();
    // Read wraps the value in one more variant than ReadOne does.
    for (int depth = 0; depth < 3 && v.canConvert<QDBusVariant>() &&
                        v.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        v = v.value<QDBusVariant>().variant();
    }
    if (v.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument arg = v.value<QDBusArgument>();
    // The signature is checked before extraction because the three reads below are only valid for
    // a structure of exactly three doubles.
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
        channel[k] = static_cast<int>(std::lround(rgb[k] * 255.0));
    }
    return AccentDword(channel[0], channel[1], channel[2]);
}

QMutex& DefaultSourceMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<const RegistrySource>& DefaultSourceSlot() {
    static std::shared_ptr<const RegistrySource> slot;
    return slot;
}

} // namespace

// ---------------------------------------------------------------------------

std::optional<RegistryKey> WineRegistryFile::ReadKey(const QString& path) const {
    QFile file(FPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRegistryFileBytes) {
        return std::nullopt;
    }
    return ParseKey(file.readAll(), path);
}

// Scans the whole text without stopping at the first match: if the key's header occurs more than
// once the sections are merged, and a later value replaces an earlier one of the same name. A key
// that is present but has no values gives an empty RegistryKey, not nullopt.
std::optional<RegistryKey> WineRegistryFile::ParseKey(const QByteArray& text, const QString& path) {
    const QString wanted = NormalizeKeyPath(path);
    std::optional<RegistryKey> key;
    bool inKey = false;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.startsWith('[')) {
            // Searching for the bracket from the end allows for `]` inside a key name; whatever
            // follows the last one is ignored.
            const qsizetype close = raw.lastIndexOf(']');
            if (close < 0) {
                // A header without a closing bracket still ends the current section, so the values
                // below it are not credited to the previous key.
                inKey = false;
                continue;
            }
            const QString name = UnescapeKey(QString::fromUtf8(raw.mid(1, close - 1)));
            inKey = NormalizeKeyPath(name) == wanted;
            if (inKey && !key) {
                key.emplace();
            }
            continue;
        }
        if (!inKey) {
            continue;
        }
        if (std::optional<RegistryValue> value = ParseValueLine(QString::fromUtf8(raw))) {
            key->insert(value->Name.toLower(), *value);
        }
    }
    return key;
}

UserRegistry::UserRegistry(std::shared_ptr<const RegistrySource> file,
                           AccentColorProbe desktopAccent)
    : FFile(std::move(file)), FDesktopAccent(std::move(desktopAccent)) {}

std::optional<RegistryKey> UserRegistry::ReadKey(const QString& path) const {
    std::optional<RegistryKey> key = FFile ? FFile->ReadKey(path) : std::nullopt;
    // The desktop is asked only for this one key and only when the file lacks the value, so other
    // lookups never wait for D-Bus. An AccentColor in the file wins whatever its type.
    if (NormalizeKeyPath(path) != kAccentKey || (key && key->contains(kAccentValue)) ||
        !FDesktopAccent) {
        return key;
    }
    const std::optional<std::uint32_t> accent = FDesktopAccent();
    if (!accent) {
        return key;
    }
    // The key may be missing from the file altogether; creating it here lets OpenKeyReadOnly
    // succeed on the desktop's accent alone.
    if (!key) {
        key.emplace();
    }
    RegistryValue value;
    value.Name = QStringLiteral("AccentColor");
    value.Type = TRegDataType::rdInteger;
    value.Dword = *accent;
    key->insert(kAccentValue, value);
    return key;
}

std::optional<std::uint32_t> PortalAccentColor(int timeoutMs) {
    // The caller can shorten the wait but not extend it past 100 ms; zero or a negative value
    // skips the portal.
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
        // Both calls share one budget that also counts the time spent connecting: if 30 of 100 ms
        // have gone, the next call may block for 70.
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0) {
            return std::nullopt;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, objectPath, interface, QLatin1String(method));
        call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color");
        const QDBusMessage reply = bus.call(call, QDBus::Block, left);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return AccentFromPortalReply(reply);
        }
        // Only an unknown method justifies trying the older name. Any other error, a timeout
        // included, ends the attempt.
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
            inGeneral = line == QLatin1String("[General]");
            continue;
        }
        if (inGeneral && line.startsWith(QLatin1String("AccentColor="))) {
            // 12 is the length of `AccentColor=`. The first such line in the group decides, even
            // when its colour cannot be parsed.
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

// Every kind of portal failure, including a colour outside the valid range, falls through to the
// KDE file.
std::optional<std::uint32_t> DesktopAccentColor() {
    if (std::optional<std::uint32_t> portal = PortalAccentColor()) {
        return portal;
    }
    return KdeAccentColor(KdeGlobalsPath());
}

std::shared_ptr<const RegistrySource> DefaultRegistrySource() {
    // The lock covers both the check and the creation, so concurrent first callers get the same
    // source. Building it reads no registry file; that happens in ReadKey.
    QMutexLocker lock(&DefaultSourceMutex());
    std::shared_ptr<const RegistrySource>& slot = DefaultSourceSlot();
    if (!slot) {
        slot = std::make_shared<UserRegistry>(
            std::make_shared<WineRegistryFile>(WinePrefix() + QStringLiteral("/user.reg")),
            [] { return DesktopAccentColor(); });
    }
    return slot;
}

// Affects only TRegistry objects constructed later, as each keeps its own shared pointer to the
// source it started with. Storing nullptr empties the slot, and the next DefaultRegistrySource
// call builds a new one.
void SetDefaultRegistrySource(std::shared_ptr<const RegistrySource> source) {
    QMutexLocker lock(&DefaultSourceMutex());
    DefaultSourceSlot() = std::move(source);
}

// ---------------------------------------------------------------------------

TRegistry::TRegistry() : FSource(DefaultRegistrySource()) {}

// A null source is allowed: every open then returns false.
TRegistry::TRegistry(std::shared_ptr<const RegistrySource> source) : FSource(std::move(source)) {}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    // Replaces the previous snapshot even on failure, so after a failed open no key is current and
    // the old values are gone.
    FKey = FSource ? FSource->ReadKey(key) : std::nullopt;
    return FKey.has_value();
}

void TRegistry::CloseKey() {
    FKey.reset();
}

bool TRegistry::ValueExists(const QString& name) const {
    return FKey && FKey->contains(name.toLower());
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
    return ValueExists(name) ? FKey->value(name.toLower()).Type : TRegDataType::rdUnknown;
}

// The reference points into FKey and is valid only until the next OpenKeyReadOnly or CloseKey.
// With no key open, every name counts as missing and raises.
const RegistryValue& TRegistry::Value(const QString& name) const {
    if (!ValueExists(name)) {
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    }
    return *FKey->constFind(name.toLower());
}

std::int32_t TRegistry::ReadInteger(const QString& name) const {
    const RegistryValue& value = Value(name);
    if (value.Type != TRegDataType::rdInteger) {
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
    // The bits are kept and the sign may change: an accent of 0xFF0000FF is returned as -16776961,
    // so callers that want the colour channels should convert back to unsigned.
    return static_cast<std::int32_t>(value.Dword);
}

QString TRegistry::ReadString(const QString& name) const {
    const RegistryValue& value = Value(name);
    if (value.Type != TRegDataType::rdString && value.Type != TRegDataType::rdExpandString) {
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
    return value.Text;
}

} // namespace morvane
