// Drives the form description reader over arbitrary text: parsed into its
// object tree, and when small enough that tree built, the top object created
// by class name (the main window's class among them, with its event
// handlers, so the app's own description builds whole). A malformed
// description may only raise the reader's error; a tree that builds must
// write back to a description that reads again.
#include "pack/PackClasses.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Errors.h"
#include "platform/controls/ControlList.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Panel.h"
#include "platform/controls/StandardClasses.h"
#include "platform/streaming/FormBuilder.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace morvane::fuzz {

// The main window's class as far as its description needs: its handlers.
class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(QObject* AOwner = nullptr) : TForm(AOwner) {}

public slots:
    void DelayLoadTimer(QObject*) {}
    void CButton1Click(QObject*) {}
    void CButton2Click(QObject*) {}
    void CButton3Click(QObject*) {}
    void CButton4Click(QObject*) {}
    void CButton5Click(QObject*) {}
    void Edit1Change(QObject*) {}
    void ControlList1BeforeDrawItem(int, morvane::Canvas*, morvane::TRect,
                                    morvane::TOwnerDrawState) {}
    void ControlList1ItemClick(QObject*) {}
    void ControlList2BeforeDrawItem(int, morvane::Canvas*, morvane::TRect,
                                    morvane::TOwnerDrawState) {}
    void ControlList2ItemClick(QObject*) {}
    void CheckBox1Click(QObject*) {}
    void CheckBox4Click(QObject*) {}
};

// A panel with the kinds of property the standard classes lack: a string
// list, a float, a 64-bit integer and a reference to another control.
class TValuesPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
    Q_PROPERTY(morvane::TControl* Buddy READ Buddy WRITE SetBuddy)
public:
    using TPanel::TPanel;

    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& value) { FLines = value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    qint64 Big() const { return FBig; }
    void SetBig(qint64 value) { FBig = value; }
    TControl* Buddy() const { return FBuddy; }
    void SetBuddy(TControl* value) { FBuddy = value; }

private:
    QStringList FLines;
    double FRatio = 0;
    qint64 FBig = 0;
    QPointer<TControl> FBuddy; // may be freed first
};

} // namespace morvane::fuzz

namespace {

using namespace morvane;

// Larger descriptions are only parsed. Building the app's own form (20 KB)
// takes a second here, and small forms reach every path of the builder.
constexpr std::size_t kMaxBuiltBytes = 4096;

// Layout warnings about odd sizes are expected here and would only slow the
// fuzzer down; fatal messages still abort.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

// Fontconfig keeps a cache it never frees; that is not the reader's leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_form_reader";
    static char* argv[] = {name, nullptr};
    // Never destroyed: other statics may still use it at exit.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    qInstallMessageHandler(QuietMessages);
    RegisterStandardClasses();
    RegisterPackClasses();
    RegisterComponentClass<fuzz::TForm1>();
    RegisterComponentClass<fuzz::TValuesPanel>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FormObject tree;
    try {
        tree = ParseFormDescription(text);
    } catch (const EMorvaneError&) {
        return 0;
    }
    if (size > kMaxBuiltBytes)
        return 0;

    std::unique_ptr<QObject> top;
    try {
        top.reset(BuildComponent(tree, nullptr, nullptr));
    } catch (const EMorvaneError&) {
        return 0;
    }
    if (!top)
        __builtin_trap();

    // What the writer makes of the tree must read again (not always to the
    // same tree: an inherited DoubleBuffered is written as if set). A form is
    // read into an existing one, the way the app reads its window.
    const QString written = WriteFormDescription(top.get());
    try {
        if (qobject_cast<TForm*>(top.get()) != nullptr) {
            fuzz::TForm1 form;
            ReadFormDescription(&form, written);
        } else {
            const std::unique_ptr<QObject> again(
                ReadComponentDescription(written, nullptr, nullptr));
        }
    } catch (const EMorvaneError&) {
        __builtin_trap();
    }
    return 0;
}

#include "fuzz_form_reader.moc"
