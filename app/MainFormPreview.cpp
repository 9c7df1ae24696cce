// The selected icon: its preview drawn from the group entry that best fits
// the preview's size, the row of the group's sizes and the icon at the size
// chosen there, which saving, copying and dragging use.
#include "app/CursorPreview.h"
#include "app/DevicePixels.h"
#include "app/MainForm.h"
#include "app/catalogue/GroupSizes.h"
#include "app/catalogue/SourceFile.h"
#include "core/AnimationClock.h"
#include "imaging/IconSources.h"
#include "imaging/PngFunctions.h"
#include "pack/Zorq.Visual.BrokenGlyph.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "pe/CursorReader.h"
#include "platform/base/Errors.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>

namespace morvane {

namespace {

// A marked cursor is enlarged by whole pixels, to the preview's size at most.
int HotSpotFactor(int previewPixels) {
    return std::clamp(previewPixels / pe::kLargeIconSize, 1, 8);
}

QString SizeText(int size) {
    return QStringLiteral("%1 \u00D7 %1").arg(size);
}

// A decoded cursor picture as the preview shows it and Save PNG writes it;
// transparent when there is none.
std::shared_ptr<PngImage> CursorPng(std::optional<pe::DecodedIcon> decoded) {
    const Icon icon = IconOrTransparent(std::move(decoded));
    auto png = std::make_shared<PngImage>();
    GraphicToAlphaPng(&icon, png.get());
    return png;
}

// Why the selected icon could not be had again from its file.
EMorvaneError FileGone(const QString& fileName, const QString& outcome) {
    return EMorvaneError(
        TForm1::tr("The file \"%1\" is no longer there; %2").arg(fileName, outcome));
}
EMorvaneError NoLongerHeld(const QString& fileName, std::uint16_t index, int size,
                           const QString& outcome) {
    return EMorvaneError(TForm1::tr("The file \"%1\" no longer holds icon %2 at %3; %4")
                             .arg(fileName, QString::number(index), SizeText(size), outcome));
}

// "48 × 48: 32 and 8 bits per pixel".
QString SizeHint(const GroupSize& size) {
    if (!size.Stored()) {
        return SizeText(size.size) +
               QCoreApplication::translate("Morvane", ", scaled from another size of the group");
    }
    QStringList depths;
    for (const int depth : size.depths) {
        depths << (depth > 0 ? QString::number(depth)
                             : QCoreApplication::translate("Morvane", "unknown"));
    }
    QString list = depths.takeLast();
    if (!depths.isEmpty()) {
        list = depths.join(QStringLiteral(", ")) + QCoreApplication::translate("Morvane", " and ") +
               list;
    }
    return QCoreApplication::translate("Morvane", "%1: %2 bits per pixel")
        .arg(SizeText(size.size), list);
}

} // namespace

void TForm1::SelectIcon(const TDataItems& entry) {
    SelectedIcon icon;
    icon.fileName = entry.FileName;
    icon.localPath = entry.LocalPath;
    icon.index = entry.Index;
    icon.shellIcon = entry.ShellIcon;
    icon.cursor = entry.Cursor;
    CheckBox8->SetVisible(entry.Cursor && !entry.Unreadable);
    StopCursorAnimation();
    icon.image = entry.PNG;
    // Opened once for the row and the preview; a file gone since the load
    // lists nothing, and the preview then shows the catalogue's image.
    const SourceFile file(entry.LocalPath);
    // A cursor is shown and saved as the catalogue holds it: no icon group.
    if (auto entries = entry.Cursor ? std::nullopt : file.ListEntries(entry.Index)) {
        icon.entries = std::move(*entries);
    }
    if (entry.Unreadable) {
        icon.unreadable = true;
        icon.problem = UnreadableIconReason(file, entry.LocalPath, entry.Index);
        icon.entries.clear(); // no size of it can be had
    }
    FSelected = std::move(icon);
    FChosenSize = pe::kLargeIconSize;
    ShowSizeRow();
    ShowPreview(&file);
    if (entry.Cursor && !entry.Unreadable && entry.Facts.frames > 1) {
        StartCursorAnimation();
    }
}

bool TForm1::ShowCursorHotSpot(SelectedIcon& icon) {
    auto marked = CursorWithCrosshair(icon.localPath, icon.index, HotSpotFactor(PreviewPixels()));
    if (!marked) {
        return false;
    }
    icon.previewSource = 0;
    icon.previewRequest = -1;
    Image2->Picture().SetGraphic(CursorPng(std::move(marked)).get());
    Image2->SetSmoothEnlarge(false);
    Image2->Repaint();
    return true;
}

void TForm1::CheckBox8Click(QObject*) {
    if (FSelected) {
        FSelected->previewRequest = -1;
        Image2->Picture().Clear();
        ShowPreview(); // an animation's step in view, marked or not
    }
}

void TForm1::CheckBox9Click(QObject*) {
    if (!FSelected || !FSelected->cursor) {
        return;
    }
    if (!CheckBox9->Checked()) {
        // Paused on the step shown.
        FAnimationTimer->stop();
        return;
    }
    StartCursorAnimation();
}

void TForm1::StopCursorAnimation() {
    FAnimationTimer->stop();
    FAnimation.reset();
    CheckBox9->SetVisible(false);
}

void TForm1::StartCursorAnimation() {
    FAnimationTimer->stop();
    FAnimation.reset();
    if (!FSelected) {
        return;
    }
    const pe::CursorResources cursors =
        pe::CursorResources::Open(FileSystemPath(FSelected->localPath));
    CursorAnimation animation;
    animation.steps = cursors.Steps(FSelected->index);
    const int frames = cursors.FrameCount(FSelected->index);
    // Every frame once, at the tile's size; what the reader cannot give
    // shows as nothing for its steps. The mark is drawn on the frame in view
    // only: enlarged, thousands of frames would not fit in memory.
    for (int f = 0; f < frames; ++f) {
        auto image = cursors.DecodeFrame(FSelected->index, static_cast<std::uint32_t>(f),
                                         pe::kLargeIconSize, false);
        if (image) {
            image->icon = pe::ShowInvertedPixels(std::move(image->icon));
        }
        animation.frames.push_back(std::move(image));
    }
    if (animation.steps.empty() || animation.frames.empty()) {
        return;
    }
    CheckBox9->SetVisible(true);
    animation.started.start();
    FAnimation = std::move(animation);
    ShowAnimationAt(0);
}

int TForm1::ShowAnimationAt(std::uint64_t elapsedMs) {
    if (!FAnimation) {
        return -1;
    }
    const core::StepTime at = core::StepAt(FAnimation->steps, elapsedMs);
    FAnimation->shownStep = at.step;
    ShowAnimationStep();
    if (CheckBox9->Checked() && at.nextAtMs != ~std::uint64_t{0}) {
        // Timed from the start: a late tick never delays the steps after it.
        const std::uint64_t now = static_cast<std::uint64_t>(FAnimation->started.elapsed());
        FAnimationTimer->start(static_cast<int>(
            std::min<std::uint64_t>(at.nextAtMs > now ? at.nextAtMs - now : 0, 60'000)));
    }
    return static_cast<int>(at.step);
}

std::size_t TForm1::AnimationBytes() const {
    std::size_t bytes = 0;
    if (FAnimation) {
        for (const auto& frame : FAnimation->frames) {
            bytes += frame ? frame->icon.bgra.size() + frame->icon.mask.size() : 0;
        }
    }
    return bytes;
}

void TForm1::ShowAnimationStep() {
    const std::uint32_t frame = FAnimation->steps[FAnimation->shownStep].frame;
    if (frame >= FAnimation->frames.size()) {
        return;
    }
    std::optional<pe::DecodedIcon> shown;
    if (const std::optional<pe::CursorImage>& image = FAnimation->frames[frame]) {
        shown = CheckBox8->Checked()
                    ? MarkHotSpot(image->icon, image->hotSpot, HotSpotFactor(PreviewPixels()))
                    : image->icon;
    }
    Image2->Picture().SetGraphic(CursorPng(std::move(shown)).get());
    Image2->SetSmoothEnlarge(false);
    Image2->Repaint();
}

int TForm1::PreviewPixels() const {
    const int shorter = std::min(Image2->Width(), Image2->Height());
    return DevicePixels(shorter, Image2->devicePixelRatioF());
}

void TForm1::ShowPreview(const SourceFile* opened) {
    if (!FSelected) {
        return;
    }
    SelectedIcon& icon = *FSelected;
    // What a size chosen in the row set goes with it: every other preview
    // is stretched as the box says and has no hint.
    Image2->SetStretch(CheckBox1->Checked());
    Image2->SetHint(QString());
    if (icon.unreadable) {
        // The placeholder at the preview's own resolution.
        const int pixels = std::clamp(PreviewPixels(), pe::kLargeIconSize, 256);
        icon.previewSource = 0;
        icon.previewRequest = -1;
        Image2->Picture().SetGraphic(BrokenIconGlyph(pixels).get());
        Image2->SetSmoothEnlarge(true);
        Image2->Repaint();
        return;
    }
    if (FAnimation) {
        // Playing or paused, the step in view stays: Save PNG writes its frame.
        ShowAnimationStep();
        return;
    }
    if (icon.cursor && CheckBox8->Checked() && ShowCursorHotSpot(icon)) {
        return;
    }
    if (icon.atChosenSize && ShowChosenSize(icon, opened)) {
        return;
    }
    const bool sharp = CheckBox4->Checked() && !icon.shellIcon && !icon.entries.empty();
    const int wanted = sharp ? PictureSourceSize(icon.entries, PreviewPixels()) : 0;
    if (wanted == icon.previewRequest && Image2->Picture().GetGraphic() != nullptr) {
        return; // already drawn from that entry
    }
    icon.previewRequest = wanted;
    PngImage picture;
    bool decoded = false;
    if (wanted != 0) {
        std::optional<SourceFile> own;
        if (opened == nullptr) {
            opened = &own.emplace(icon.localPath);
        }
        decoded = opened->DecodeBestPng(&picture, icon.index, wanted);
    }
    // Only the current icon's picture is kept: the image control's copy.
    if (decoded) {
        icon.previewSource = picture.Width();
        Image2->Picture().SetGraphic(&picture);
    } else {
        icon.previewSource = 0;
        Image2->Picture().SetGraphic(icon.image.get());
    }
    // A picture from a large entry is scaled smoothly; the catalogue's image
    // keeps its pixels sharp, as it always did.
    Image2->SetSmoothEnlarge(decoded);
    Image2->Repaint();
}

bool TForm1::ShowChosenSize(SelectedIcon& icon, const SourceFile* opened) {
    // Drawn once per size: a resize only places it anew.
    const int key = -2 - FChosenSize;
    if (icon.previewRequest != key || Image2->Picture().GetGraphic() == nullptr) {
        std::shared_ptr<const PngImage> picture;
        if (FChosenSize == pe::kLargeIconSize && icon.image && icon.image->Width() == FChosenSize) {
            picture = icon.image;
        } else {
            std::optional<SourceFile> own;
            if (opened == nullptr) {
                opened = &own.emplace(icon.localPath);
            }
            auto decoded = std::make_shared<PngImage>();
            if (!opened->DecodeBestPng(decoded.get(), icon.index, FChosenSize)) {
                return false; // the file changed: the usual preview
            }
            picture = std::move(decoded);
        }
        icon.previewRequest = key;
        icon.previewSource = picture->Width();
        Image2->Picture().SetGraphic(picture.get());
    }
    // 1:1 when it fits the pane, scaled down smoothly when it does not.
    Image2->SetStretch(false);
    Image2->SetSmoothEnlarge(true);
    Image2->SetHint(tr("Shown at %1, as Save PNG writes it").arg(SizeText(icon.previewSource)));
    Image2->Repaint();
    return true;
}

int TForm1::SavedSize() const {
    if (!FSelected) {
        return 0;
    }
    // After a tile click the catalogue's image is written, whatever its size
    // (16 for a small exe icon).
    if (!FSelected->atChosenSize && FChosenSize == pe::kLargeIconSize && FSelected->image &&
        FSelected->image->Width() > 0) {
        return FSelected->image->Width();
    }
    return FChosenSize;
}

int TForm1::PreviewChosenSize() const {
    return FSelected && FSelected->atChosenSize && FSelected->previewRequest == -2 - FChosenSize
               ? FChosenSize
               : 0;
}

void TForm1::ShowSizeRow() {
    std::vector<CSizeRowItem> items;
    int chosen = -1;
    if (FSelected) {
        const int saved = SavedSize();
        for (const GroupSize& size : GroupSizes(FSelected->entries)) {
            if (size.size == saved) {
                chosen = static_cast<int>(items.size());
            }
            items.push_back(
                CSizeRowItem{QString::number(size.size), SizeHint(size), !size.Stored()});
        }
    }
    CSizeRow1->SetItems(std::move(items));
    CSizeRow1->SetItemIndex(chosen);
    // An icon that cannot be read has no size to choose.
    CSizeRow1->SetVisible(FSelected.has_value() && !FSelected->unreadable);
}

void TForm1::SizeRowChoose(int index) {
    if (!FSelected) {
        return;
    }
    const std::vector<GroupSize> sizes = GroupSizes(FSelected->entries);
    if (index >= 0 && static_cast<std::size_t>(index) < sizes.size()) {
        FChosenSize = sizes[static_cast<std::size_t>(index)].size;
        FSelected->atChosenSize = true;
        ShowPreview();
    }
}

void TForm1::SizeRowChooseSize(int size) {
    if (!FSelected) {
        return;
    }
    for (const GroupSize& offered : GroupSizes(FSelected->entries)) {
        if (offered.size == size) {
            FChosenSize = size;
            FSelected->atChosenSize = true;
            ShowSizeRow();
            ShowPreview();
            return;
        }
    }
}

void TForm1::CheckBox4Click(QObject*) {
    if (FSelected) {
        FSelected->previewRequest = -1;
        ShowPreview();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ControlList1 && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            if (const int delta = wheel->angleDelta().y(); delta != 0) {
                SetZoomStep(FZoomStep + (delta > 0 ? 1 : -1));
            }
            return true;
        }
    }
    // Esc clears a filter from the tiles too, once it has no extra selection
    // of theirs to clear.
    if (watched == ControlList1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
        ControlList1->SelectedCount() <= 1 && !Edit1->Text().isEmpty()) {
        Edit1->SetText(QString());
        return true;
    }
    if (watched == Image2 && event->type() == QEvent::Resize && FSelected) {
        ShowPreview();
    }
    // The preview offers what its tile's menu does.
    if (watched == Image2 && event->type() == QEvent::ContextMenu && FSelected) {
        ShowTileMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return TForm::eventFilter(watched, event);
}

std::optional<std::uint32_t> TForm1::ShownAnimationFrame() const {
    if (!FAnimation || FAnimation->shownStep >= FAnimation->steps.size()) {
        return std::nullopt;
    }
    return FAnimation->steps[FAnimation->shownStep].frame;
}

std::shared_ptr<const PngImage> TForm1::CursorFrameAtSize(const SelectedIcon& icon,
                                                          std::uint32_t frame, int size,
                                                          const QString& outcome) const {
    if (!LocalPathExists(icon.localPath)) {
        throw FileGone(icon.fileName, outcome);
    }
    const pe::CursorResources cursors = pe::CursorResources::Open(FileSystemPath(icon.localPath));
    auto image = cursors.DecodeFrame(icon.index, frame, size, false);
    if (!image) {
        throw NoLongerHeld(icon.fileName, icon.index, size, outcome);
    }
    return CursorPng(pe::ShowInvertedPixels(std::move(image->icon)));
}

std::shared_ptr<const PngImage> TForm1::IconAtSize(const SelectedIcon& icon, int size,
                                                   const QString& outcome) const {
    if (icon.unreadable) {
        throw EMorvaneError(
            tr("Icon %1 of \"%2\" cannot be read (%3); %4")
                .arg(QString::number(icon.index), icon.fileName, icon.problem, outcome));
    }
    // The catalogue's image after a tile click; a size chosen in the row is
    // written at that size even where the catalogue holds a small shell icon.
    if (size == pe::kLargeIconSize && icon.image &&
        (!icon.atChosenSize || icon.image->Width() == size)) {
        return icon.image;
    }
    if (!LocalPathExists(icon.localPath)) {
        throw FileGone(icon.fileName, outcome);
    }
    auto image = std::make_shared<PngImage>();
    if (!SourceFile(icon.localPath).DecodeBestPng(image.get(), icon.index, size)) {
        throw NoLongerHeld(icon.fileName, icon.index, size, outcome);
    }
    return image;
}

} // namespace morvane
