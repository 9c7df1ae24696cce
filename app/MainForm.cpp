#include "app/MainForm.h"

#include "app/catalogue/SourceFile.h"
#include "imaging/IconSources.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/base/Errors.h"
#include "platform/base/FileNames.h"
#include "platform/streaming/FormReader.h"

#include <QFile>

// Resources of a static library are registered by hand.
static void InitResources() {
    Q_INIT_RESOURCE(Resources);
}

namespace morvane {

TForm1* Form1 = nullptr;

void InitAppResources() {
    static const bool done = (::InitResources(), true);
    (void)done;
}

QString TForm1::FormDescription() {
    InitAppResources();
    QFile file(QStringLiteral(":/forms/MainForm.dfm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EMorvaneError(QStringLiteral("The main window's form description is missing"));
    }
    return QString::fromUtf8(file.readAll());
}

template <typename T> T* TForm1::Member(const char* name) const {
    T* member = Find<T>(QString::fromLatin1(name));
    if (member == nullptr) {
        throw EMorvaneError(
            QStringLiteral("The form description has no %1 of the expected kind").arg(name));
    }
    return member;
}

TForm1::TForm1(QObject* AOwner) : TForm(AOwner) {
    RegisterPackClasses();
    ReadFormDescription(this, FormDescription());
    CPanel1 = Member<CPanel>("CPanel1");
    Label6 = Member<TLabel>("Label6");
    Label1 = Member<TLabel>("Label1");
    CButton4 = Member<CButton>("CButton4");
    CPanel2 = Member<CPanel>("CPanel2");
    CPanel6 = Member<CPanel>("CPanel6");
    CButton1 = Member<CButton>("CButton1");
    CProgress1 = Member<CProgress>("CProgress1");
    CPanel7 = Member<CPanel>("CPanel7");
    Label7 = Member<TLabel>("Label7");
    Label8 = Member<TLabel>("Label8");
    Label9 = Member<TLabel>("Label9");
    CheckBox2 = Member<TCheckBox>("CheckBox2");
    CPanel3 = Member<CPanel>("CPanel3");
    CPanel4 = Member<CPanel>("CPanel4");
    Image2 = Member<TImage>("Image2");
    CPanel5 = Member<CPanel>("CPanel5");
    Label2 = Member<TLabel>("Label2");
    Label3 = Member<TLabel>("Label3");
    Label4 = Member<TLabel>("Label4");
    Label5 = Member<TLabel>("Label5");
    CheckBox1 = Member<TCheckBox>("CheckBox1");
    CButton2 = Member<CButton>("CButton2");
    CButton3 = Member<CButton>("CButton3");
    Splitter1 = Member<TSplitter>("Splitter1");
    ControlList1 = Member<TControlList>("ControlList1");
    Image1 = Member<TImage>("Image1");
    DelayLoad = Member<TTimer>("DelayLoad");
    SavePNG = Member<TSavePictureDialog>("SavePNG");
    SaveICO = Member<TSavePictureDialog>("SaveICO");
    FDetailCaptions = {Label2->Caption(), Label3->Caption(), Label4->Caption(), Label5->Caption()};
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// Loading -------------------------------------------------------------------------

void TForm1::ShowCatalogue() {
    const int selected = ControlList1->ItemIndex();
    const int count = static_cast<int>(IconItems.size());
    ControlList1->SetItemCount(count);
    if (selected >= count) {
        // The entry the details describe is gone: they must not stand for
        // another one, nor may saving act on it.
        ControlList1->SetItemIndex(-1);
        ClearSelectionDetails();
    }
    ControlList1->Repaint();
}

void TForm1::ClearSelectionDetails() {
    Label2->SetCaption(FDetailCaptions[0]);
    Label2->SetHint(QString());
    Label3->SetCaption(FDetailCaptions[1]);
    Label4->SetCaption(FDetailCaptions[2]);
    Label5->SetCaption(FDetailCaptions[3]);
    Image2->Picture().Clear();
    Image2->Repaint();
    CButton2->SetEnabled(false);
    CButton3->SetEnabled(false);
}

void TForm1::LoadIcons() {
    CatalogueTouchPoints touchPoints;
    touchPoints.smallExeIcons = [this] { return CheckBox2->Checked(); };
    touchPoints.position = [this] { return CProgress1->Position(); };
    touchPoints.setPosition = [this](int value) { CProgress1->SetPosition(value); };
    touchPoints.systemDirectory = FSystemDirectory ? *FSystemDirectory : MappedSystemDirectory();
    try {
        LoadIconCatalogue(touchPoints);
    } catch (...) {
        // No tile may stand for an entry the failed load did not make.
        ShowCatalogue();
        throw;
    }
    ShowCatalogue();
}

// Handlers -------------------------------------------------------------------------

void TForm1::DelayLoadTimer(QObject*) {
    DelayLoad->SetEnabled(false);
    LoadIcons();
}

void TForm1::CButton1Click(QObject*) {
    LoadIcons();
}

void TForm1::CButton4Click(QObject*) {
    CPanel7->SetVisible(!CPanel7->Visible());
}

void TForm1::ControlList1BeforeDrawItem(int AIndex, Canvas*, TRect, TOwnerDrawState) {
    if (AIndex >= 0 && static_cast<std::size_t>(AIndex) < IconItems.size()) {
        Image1->Picture().SetGraphic(IconItems[static_cast<std::size_t>(AIndex)].PNG.get());
    } else {
        Image1->Picture().Clear();
    }
}

void TForm1::ControlList1ItemClick(QObject*) {
    const int i = ControlList1->ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= IconItems.size()) {
        return;
    }
    const TDataItems& e = IconItems[static_cast<std::size_t>(i)];
    Label2->SetCaption(QStringLiteral("File Name: ") + e.FileName);
    Label2->SetHint(e.FileName);
    Label3->SetCaption(QStringLiteral("Icon Index: ") + QString::number(e.Index));
    Label4->SetCaption(QStringLiteral("File Type: ") + FileExtension(e.FileName));
    Label5->SetCaption(QStringLiteral("No. ") + QString::number(i));
    Image2->Picture().SetGraphic(e.PNG.get());
    CButton2->SetEnabled(true);
    CButton3->SetEnabled(true);
}

void TForm1::CheckBox1Click(QObject*) {
    Image2->SetStretch(CheckBox1->Checked());
    Image2->Repaint();
}

void TForm1::CButton2Click(QObject*) {
    if (!SavePNG->Execute()) {
        return;
    }
    const QString fileName = CompleteFileName(SavePNG->FileName(), QStringLiteral(".png"));
    SavePNG->SetFileName(fileName);
    SavePictureToFile(Image2->Picture(), fileName);
}

void TForm1::CButton3Click(QObject*) {
    if (!SaveICO->Execute()) {
        return;
    }
    const QString fileName = CompleteFileName(SaveICO->FileName(), QStringLiteral(".ico"));
    SaveICO->SetFileName(fileName);
    const int i = ControlList1->ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= IconItems.size()) {
        return;
    }
    const TDataItems& e = IconItems[static_cast<std::size_t>(i)];
    // Extracted again from its file, read where the listing found it (the
    // shown name is never turned back into a path): the large indexed icon,
    // whatever the tile shows.
    if (!LocalPathExists(e.LocalPath)) {
        throw EMorvaneError(QStringLiteral("The file \"%1\" is no longer there; nothing was saved.")
                                .arg(e.FileName));
    }
    bool usable = false;
    const Icon icon = SourceFile(e.LocalPath).Extract(e.Index, &usable);
    if (!usable) {
        throw EMorvaneError(QStringLiteral("The file \"%1\" no longer holds a usable icon %2; "
                                           "nothing was saved.")
                                .arg(e.FileName)
                                .arg(e.Index));
    }
    icon.SaveToFile(fileName);
}

} // namespace morvane
