// Option groups for the copy tests: two classes sharing some property names,
// one with none, one with a kind that cannot travel, one whose writer fails.
#pragma once

#include "pack/Zorq.Components.h"
#include "platform/base/ControlTypes.h"

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <stdexcept>

namespace morvane::test {

// Stands in for the owning control: collects what the groups' writers do.
class WriteLog : public QObject {
    Q_OBJECT
public:
    // Entries stand in call order, so a test can compare the whole list to check which writers ran
    // and in what sequence. It keeps growing until a test clears it.
    QStringList writes;
};

// Adds one entry to the owner's log if the owner is a WriteLog. For a null owner or another class
// the cast gives null and nothing is recorded, so the groups also work without a log.
inline void Logged(QObject* owner, const char* what) {
    if (auto* log = qobject_cast<WriteLog*>(owner)) {
        log->writes << QString::fromLatin1(what);
    }
}

// Declares Leave before Enter, and Kind before FontName, so declaration order differs from name
// order and the log shows which of the two a copy follows. OnChange is readable and writable like
// the rest, which lets a test see that a copy passes over events by their type and not for want of
// a writer.
class GroupA : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Leave READ Leave WRITE SetLeave)
    Q_PROPERTY(int Enter READ Enter WRITE SetEnter)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(morvane::CAccentColor Kind READ Kind WRITE SetKind)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(morvane::TAnchors Sides READ Sides WRITE SetSides)
    Q_PROPERTY(int OnlyInA READ OnlyInA WRITE SetOnlyInA)
    Q_PROPERTY(morvane::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
public:
    using TMPersistent::TMPersistent;
    int Leave() const { return FLeave; }
    // The comma runs the log call first and the store second. The entry is made even when the new
    // value equals the old one, so the log counts calls and not changes.
    void SetLeave(int v) { Logged(Owner(), "A.Leave"), FLeave = v; }
    int Enter() const { return FEnter; }
    void SetEnter(int v) { Logged(Owner(), "A.Enter"), FEnter = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { Logged(Owner(), "A.Flag"), FFlag = v; }
    CAccentColor Kind() const { return FKind; }
    void SetKind(CAccentColor v) { Logged(Owner(), "A.Kind"), FKind = v; }
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& v) { Logged(Owner(), "A.FontName"), FFontName = v; }
    TAnchors Sides() const { return FSides; }
    void SetSides(TAnchors v) { Logged(Owner(), "A.Sides"), FSides = v; }
    int OnlyInA() const { return FOnlyInA; }
    void SetOnlyInA(int v) { Logged(Owner(), "A.OnlyInA"), FOnlyInA = v; }
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& v) { Logged(Owner(), "A.OnChange"), FOnChange = v; }

    // Public so that tests can prepare and inspect values directly. Going through the writers
    // would add entries to the owner's log and spoil the expected lists.
    int FLeave = 0;
    int FEnter = 0;
    bool FFlag = false;
    CAccentColor FKind = CAccentColor::None;
    QString FFontName;
    TAnchors FSides;
    int FOnlyInA = 0;
    TNotifyEvent FOnChange;
};

// Shares Enter, Flag, Kind and OnChange with GroupA, with the same types, and adds OnlyInB. Its
// entries start with "B.", so a log tells which class's writer ran.
class GroupB : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Enter READ Enter WRITE SetEnter)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(morvane::CAccentColor Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int OnlyInB READ OnlyInB WRITE SetOnlyInB)
    Q_PROPERTY(morvane::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
public:
    using TMPersistent::TMPersistent;
    int Enter() const { return FEnter; }
    void SetEnter(int v) { Logged(Owner(), "B.Enter"), FEnter = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { Logged(Owner(), "B.Flag"), FFlag = v; }
    CAccentColor Kind() const { return FKind; }
    void SetKind(CAccentColor v) { Logged(Owner(), "B.Kind"), FKind = v; }
    int OnlyInB() const { return FOnlyInB; }
    void SetOnlyInB(int v) { Logged(Owner(), "B.OnlyInB"), FOnlyInB = v; }
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& v) { Logged(Owner(), "B.OnChange"), FOnChange = v; }

    int FEnter = 0;
    bool FFlag = false;
    CAccentColor FKind = CAccentColor::None;
    int FOnlyInB = 0;
    TNotifyEvent FOnChange;
};

// Adds no properties of its own, so as a source it offers nothing to copy.
class EmptyGroup : public TMPersistent {
    Q_OBJECT
public:
    using TMPersistent::TMPersistent;
};

// In name order Area falls between Alpha and Zulu. A copy that stops at the QRect therefore leaves
// Alpha written and Zulu untouched, which shows where it stopped. These writers don't log; the
// tests read the fields.
class RecordGroup : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Alpha READ Alpha WRITE SetAlpha)
    Q_PROPERTY(QRect Area READ Area WRITE SetArea)
    Q_PROPERTY(int Zulu READ Zulu WRITE SetZulu)
public:
    using TMPersistent::TMPersistent;
    int Alpha() const { return FAlpha; }
    void SetAlpha(int v) { FAlpha = v; }
    QRect Area() const { return FArea; }
    void SetArea(const QRect& v) { FArea = v; }
    int Zulu() const { return FZulu; }
    void SetZulu(int v) { FZulu = v; }

    int FAlpha = 0;
    QRect FArea;
    int FZulu = 0;
};

// Its Middle writer fails once armed.
class FailingGroup : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Alpha READ Alpha WRITE SetAlpha)
    Q_PROPERTY(int Middle READ Middle WRITE SetMiddle)
    Q_PROPERTY(int Zulu READ Zulu WRITE SetZulu)
public:
    using TMPersistent::TMPersistent;
    int Alpha() const { return FAlpha; }
    void SetAlpha(int v) { FAlpha = v; }
    int Middle() const { return FMiddle; }
    void SetMiddle(int v) {
        // Throws before the store, so FMiddle keeps its old value when the writer fails.
        if (armed) {
            throw std::runtime_error("writer failed");
        }
        FMiddle = v;
    }
    int Zulu() const { return FZulu; }
    void SetZulu(int v) { FZulu = v; }

    // Off by default and set per object, so a test can arm the target alone.
    bool armed = false;
    int FAlpha = 0;
    int FMiddle = 0;
    int FZulu = 0;
};

} // namespace morvane::test
