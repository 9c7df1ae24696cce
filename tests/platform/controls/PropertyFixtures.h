// Small classes that publish one property of every kind, for the property
// system and the form reader and writer.
#pragma once

#include "platform/base/ControlTypes.h"
#include "platform/base/Persistent.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Panel.h"

#include <QRect>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of the argument's type, so it has to stand where
// QString is declared. These macros open and close Qt's namespace if Qt was built with one, and
// otherwise do nothing. The result is quoted, readable text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace morvane::test {

// The value type of a class-typed property, with one integer of its own. Its writer logs nothing.
class SampleSub : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Depth READ Depth WRITE SetDepth)
public:
    using TPersistent::TPersistent;
    int Depth() const { return FDepth; }
    void SetDepth(int v) { FDepth = v; }

private:
    int FDepth = 0;
};

// Shares just the base class with SampleSub, which makes it a wrong type to assign to Sub.
class OtherSub : public TPersistent {
    Q_OBJECT
};

// Every writer logs its property name, so tests see order and count.
class SampleGroup : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int beta READ Beta WRITE SetBeta)
    Q_PROPERTY(int Alpha READ Alpha WRITE SetAlpha)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(morvane::TAlign Kind READ Kind WRITE SetKind)
    Q_PROPERTY(morvane::TAnchors Edges READ Edges WRITE SetEdges)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(morvane::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(morvane::test::SampleSub* Sub READ Sub WRITE SetSub)
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(int Hidden READ Hidden WRITE SetHidden STORED false)
    Q_PROPERTY(int Tested READ Tested WRITE SetTested)
    Q_CLASSINFO("ColorProperties", "Color")
    Q_CLASSINFO("Default.Alpha", "7")
    Q_CLASSINFO("Default.Kind", "alClient")
    Q_CLASSINFO("Default.Edges", "[akLeft, akTop]")
public:
    // The first sub-object is created here with the group as its parent, so Sub is not null until
    // a test sets it so.
    explicit SampleGroup(QObject* parent = nullptr)
        : TPersistent(parent), FSub(new SampleSub(this)) {}

    int Beta() const { return FBeta; }
    // The comma runs the log call first and then the assignment, so the entry is made before the
    // field changes. The other logging writers follow the same pattern.
    void SetBeta(int v) { Log("beta"), FBeta = v; }
    int Alpha() const { return FAlpha; }
    void SetAlpha(int v) { Log("Alpha"), FAlpha = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { Log("Flag"), FFlag = v; }
    int Color() const { return FColor; }
    void SetColor(int v) { Log("Color"), FColor = v; }
    TAlign Kind() const { return FKind; }
    void SetKind(TAlign v) { Log("Kind"), FKind = v; }
    TAnchors Edges() const { return FEdges; }
    void SetEdges(TAnchors v) { Log("Edges"), FEdges = v; }
    QString Text() const { return FText; }
    void SetText(const QString& v) { Log("Text"), FText = v; }
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& v) { Log("OnChange"), FOnChange = v; }
    SampleSub* Sub() const { return FSub; }
    // Stores the bare pointer: the former object is not deleted, and the new one must outlive its
    // use here.
    void SetSub(SampleSub* v) { Log("Sub"), FSub = v; }
    // A reader without a writer, which makes the property read-only.
    QString Version() const { return QStringLiteral("1.0"); }
    int Hidden() const { return FHidden; }
    // Unlike the writers above, this one and SetTested leave the log alone.
    void SetHidden(int v) { FHidden = v; }
    int Tested() const { return FTested; }
    void SetTested(int v) { FTested = v; }
    // Q_INVOKABLE lets the property system call this by name at run time. It counts each question,
    // and the value 42 is the one that is not to be stored.
    Q_INVOKABLE bool IsTestedStored() {
        ++storedAsked;
        return FTested != 42;
    }

    // Property names in the order their writers ran, repeats included.
    QStringList writes;
    int storedAsked = 0;

private:
    void Log(const char* name) { writes << QString::fromLatin1(name); }

    int FBeta = 0;
    // This 7, like the initial Kind and Edges below, equals the matching Default entry in the
    // class info. Change both together, or a fresh object no longer counts as being at its
    // defaults.
    int FAlpha = 7;
    bool FFlag = false;
    int FColor = 0;
    TAlign FKind = alClient;
    TAnchors FEdges = TAnchors(akLeft | akTop);
    QString FText;
    TNotifyEvent FOnChange;
    SampleSub* FSub;
    int FHidden = 0;
    int FTested = 0;
};

// Redeclares Alpha: the published list keeps one Alpha, this class's.
class SampleGroupEx : public SampleGroup {
    Q_OBJECT
    Q_PROPERTY(int Alpha READ AlphaEx WRITE SetAlphaEx)
    Q_PROPERTY(int Omega READ Omega WRITE SetOmega)
public:
    using SampleGroup::SampleGroup;
    // The factor makes it visible which accessor was used: a stored 4 reads as 40 here and as 4
    // through the base class.
    int AlphaEx() const { return Alpha() * 10; }
    // Integer division drops the last digit, so writing 45 stores 4 and reads back as 40.
    void SetAlphaEx(int v) { SetAlpha(v / 10); }
    int Omega() const { return 0; }
    // Ignores the value; the property is there to add a new name after the inherited ones.
    void SetOmega(int) {}
};

// A property kind that cannot travel as a variant.
class RecordHolder : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QRect Area READ Area WRITE SetArea)
public:
    using TPersistent::TPersistent;
    QRect Area() const { return FArea; }
    void SetArea(const QRect& v) { FArea = v; }

private:
    QRect FArea;
};

// A panel that records, per writer call, whether it was loading, and when
// Loaded ran relative to its parent.
class TLogPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(int Zeta READ Zeta WRITE SetZeta)
    Q_PROPERTY(morvane::TControl* Buddy READ Buddy WRITE SetBuddy)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
public:
    using TPanel::TPanel;

    int Zeta() const { return FZeta; }
    // The one writer of this class that is recorded; the other three just store their value.
    void SetZeta(int v) {
        Record("Zeta");
        FZeta = v;
    }
    TControl* Buddy() const { return FBuddy; }
    // Keeps a plain pointer to another control and takes no ownership of it.
    void SetBuddy(TControl* v) { FBuddy = v; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& v) { FLines = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }

    void Loaded() override {
        // The base class finishes its own loading work before this panel enters its name.
        TPanel::Loaded();
        LoadOrder().append(objectName());
    }

    // One list shared by all panels for the whole run. Entries from an earlier test stay in it, so
    // clear it through the returned reference before relying on its content.
    static QStringList& LoadOrder() {
        static QStringList order;
        return order;
    }

    QStringList writes;
    // Starts true and can only turn false: one recorded write outside loading is enough, and later
    // writes do not restore it. It also stays true if nothing was written, so check the log as
    // well.
    bool allWritesWhileLoading = true;

private:
    void Record(const char* name) {
        writes << QString::fromLatin1(name);
        allWritesWhileLoading = allWritesWhileLoading && IsLoading();
    }

    int FZeta = 0;
    TControl* FBuddy = nullptr;
    QStringList FLines;
    double FRatio = 0;
};

// A form with handlers for the reader to bind.
class THandlerForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    // The senders in the order of their clicks, one entry per call, so a repeated click appears
    // twice.
    QList<QObject*> clicks;

public slots:
    // Being a slot, it is known to Qt's meta-object system and can be found by its name at run
    // time.
    void PanelClick(QObject* Sender) { clicks << Sender; }
};

} // namespace morvane::test
