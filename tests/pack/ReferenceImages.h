// Comparing a rendered picture with a reference PNG kept in the repository
// (tests/pack/reference, built into the test as a Qt resource), and a fixed
// desktop accent for pictures that must not depend on the machine.
#pragma once

#include "TestFonts.h"
#include "pack/Zorq.Components.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {

// The reference picture of that name (e.g. "button-contact-sheet.png").
inline QImage ReferenceImage(const QString& name) {
    return QImage(QStringLiteral(":/reference/") + name);
}

// Every channel, alpha included, of every pixel within `tolerance` of the
// reference. On a mismatch the actual picture and a diff (differing pixels
// red, the rest a faded copy) are written to the working directory, next to
// the build, under `name` with "-actual" and "-diff" added.
inline ::testing::AssertionResult MatchesReference(const QImage& actualImage, const QString& name,
                                                   int tolerance) {
    const QImage reference = ReferenceImage(name).convertToFormat(QImage::Format_ARGB32);
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QString base = QDir::current().absoluteFilePath(QString(name).chopped(4));
    const auto fail = [&](const QString& why, const QImage* diff) {
        actual.save(base + QStringLiteral("-actual.png"));
        if (diff != nullptr)
            diff->save(base + QStringLiteral("-diff.png"));
        return ::testing::AssertionFailure()
               << name.toStdString() << ": " << why.toStdString() << "; wrote "
               << (base + QStringLiteral("-actual.png")).toStdString();
    };
    if (reference.isNull())
        return fail(QStringLiteral("no reference picture"), nullptr);
    if (reference.size() != actual.size())
        return fail(QStringLiteral("size %1 x %2, reference %3 x %4")
                        .arg(actual.width())
                        .arg(actual.height())
                        .arg(reference.width())
                        .arg(reference.height()),
                    nullptr);

    QImage diff(actual.size(), QImage::Format_RGB32);
    int mismatches = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int distance = std::max(
                {std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                 std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
            worst = std::max(worst, distance);
            if (distance > tolerance) {
                ++mismatches;
                d[x] = qRgb(255, 0, 0);
            } else {
                const int grey = 128 + qGray(r[x]) / 2;
                d[x] = qRgb(grey, grey, grey);
            }
        }
    }
    if (mismatches != 0)
        return fail(QStringLiteral("%1 pixel(s) differ by more than %2 (at most %3)")
                        .arg(mismatches)
                        .arg(tolerance)
                        .arg(worst),
                    &diff);
    return ::testing::AssertionSuccess();
}

// While it lives, the accent service reads a registry whose accent is the
// given dword, so pictures come out alike on every machine.
class FixedAccent {
public:
    explicit FixedAccent(std::uint32_t dword = 0xFFD47800u) {
        auto source = std::make_shared<Source>();
        source->dword = dword;
        ResetAccentColorState();
        SetAccentRegistrySource(source);
    }
    ~FixedAccent() {
        SetAccentRegistrySource(nullptr);
        ResetAccentColorState();
    }
    FixedAccent(const FixedAccent&) = delete;
    FixedAccent& operator=(const FixedAccent&) = delete;

private:
    class Source : public RegistrySource {
    public:
        std::optional<RegistryKey> ReadKey(const QString&) const override {
            RegistryValue v;
            v.Name = QStringLiteral("AccentColor");
            v.Type = TRegDataType::rdInteger;
            v.Dword = dword;
            RegistryKey key;
            key.insert(QStringLiteral("accentcolor"), v);
            return key;
        }
        std::uint32_t dword = 0;
    };
};

} // namespace morvane::test
