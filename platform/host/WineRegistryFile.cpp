/*
 * Scans the text of Wine's user.reg for one key and collects its values under lower-case names.
 * ReadKey loads the file afresh and hands the bytes to ParseKey, where a line starting with a
 * bracket switches collecting on or off and the lines between go to ParseValueLine. A line that
 * does not parse is passed over, so one bad entry does not cost the others.
 */
#include "platform/host/WineRegistryFile.h"

#include <QFile>
#include <QList>

namespace morvane {

namespace {

// user.reg files are a few megabytes; anything far larger is not one.
constexpr qint64 kMaxRegistryFileBytes = 256LL * 1024 * 1024;

// Reads a quoted string starting after its opening quote; returns the index
// after the closing quote, or -1 when it is not closed.
qsizetype ReadQuoted(const QString& line, qsizetype i, QString& out) {
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == u'"') {
            return i + 1;
        }
        // A backslash that ends the line escapes nothing; it is copied, and the string then counts
        // as not closed.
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
                // Takes at most four hex digits, one UTF-16 unit: \x41 gives A, and a fifth digit
                // is ordinary text. With no digits nothing is added.
                qsizetype start = i;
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
                // Covers the escaped quote and backslash; for other characters just the backslash
                // is dropped.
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

QString UnescapeKey(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size() && raw[i + 1] == u'\\') {
            out += u'\\';
            // Steps over the second of the pair, so four backslashes give two.
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

std::optional<RegistryValue> ParseValueLine(const QString& line) {
    RegistryValue value;
    qsizetype i = 0;
    if (line.startsWith(QLatin1String("@="))) {
        // The key's default value: its name stays empty, and the data starts after the two
        // characters.
        i = 2;
    } else if (line.startsWith(QLatin1Char('"'))) {
        i = ReadQuoted(line, 1, value.Name);
        if (i < 0 || i >= line.size() || line[i] != u'=') {
            return std::nullopt;
        }
        ++i;
    } else {
        // Blank lines, #time lines and the indented continuation lines of long hex data end here.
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
        // The prefix with its opening quote is 8 characters long, so reading starts at the text
        // itself.
        if (ReadQuoted(data, 8, value.Text) < 0) {
            return std::nullopt;
        }
    } else if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const QString digits = data.mid(6).trimmed();
        value.Dword = digits.toUInt(&ok, 16);
        // dword:0000000a gives 10. Bad digits or more than eight leave the value present but of
        // unknown type, so ReadInteger refuses it.
        value.Type = ok && digits.size() <= 8 ? TRegDataType::rdInteger : TRegDataType::rdUnknown;
    } else if (data.startsWith(QLatin1String("hex:"))) {
        // Only the type is kept, not the bytes.
        value.Type = TRegDataType::rdBinary;
    } else {
        value.Type = TRegDataType::rdUnknown; // multi-strings, qwords, other hex(n)
    }
    return value;
}

} // namespace

std::optional<RegistryKey> WineRegistryFile::ReadKey(const QString& path) const {
    QFile file(FPath);
    // An oversized file is treated like a missing one, before its content is loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRegistryFileBytes) {
        return std::nullopt;
    }
    return ParseKey(file.readAll(), path);
}

std::optional<RegistryKey> WineRegistryFile::ParseKey(const QByteArray& text, const QString& path) {
    const QString wanted = NormalizeRegistryKeyPath(path);
    std::optional<RegistryKey> key;
    bool inKey = false;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.startsWith('[')) {
            // Searched from the end, because a key name may itself contain a bracket; what
            // follows, such as Wine's time stamp, is ignored.
            const qsizetype close = raw.lastIndexOf(']');
            if (close < 0) {
                inKey = false;
                continue;
            }
            const QString name = UnescapeKey(QString::fromUtf8(raw.mid(1, close - 1)));
            inKey = NormalizeRegistryKeyPath(name) == wanted;
            // Created at the header, so a key without values is still found. A second section of
            // the same key adds to the first, and a repeated name takes the later value.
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

} // namespace morvane
