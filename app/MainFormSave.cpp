// Saving the selected icon: the preview's picture as PNG, or the icon read
// again from its file as ICO.
#include "app/MainForm.h"
#include "app/catalogue/SourceFile.h"
#include "platform/base/Errors.h"
#include "platform/base/FileNames.h"

namespace morvane {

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
    const TDataItems* selected = SelectedEntry();
    if (selected == nullptr) {
        return;
    }
    const TDataItems& e = *selected;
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
