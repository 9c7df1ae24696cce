// A splitter: a thin docked bar that resizes the control docked just before
// it (left of an alLeft splitter, above an alTop one, ...) when dragged.
// The resized control keeps at least MinSize, and so does the space left for
// the other side; with AutoSnap a size of MinSize or less snaps it shut
// (size 0), and dragging past MinSize opens it again.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/StandardTypes.h"

#include <QPointer>

namespace morvane {

class TSplitter : public TControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSnap READ AutoSnap WRITE SetAutoSnap)
    Q_PROPERTY(bool Beveled READ Beveled WRITE SetBeveled)
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)
    Q_PROPERTY(morvane::TResizeStyle ResizeStyle READ ResizeStyle WRITE SetResizeStyle)
    Q_PROPERTY(morvane::TNotifyEvent OnMoved READ OnMoved WRITE SetOnMoved)
    Q_CLASSINFO("Default.Align", "alLeft")
    Q_CLASSINFO("Default.AutoSnap", "True")
    Q_CLASSINFO("Default.Beveled", "False")
    Q_CLASSINFO("Default.MinSize", "30")
    Q_CLASSINFO("Default.ResizeStyle", "rsPattern")
public:
    // 3 wide, docked left.
    explicit TSplitter(QObject* AOwner = nullptr);

    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool value) { FAutoSnap = value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = std::max(1, value); }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }
    const TNotifyEvent& OnMoved() const { return FOnMoved; }
    void SetOnMoved(const TNotifyEvent& value) { FOnMoved = value; }

    // The control the splitter resizes: the visible sibling docked the same
    // way whose edge touches the splitter; nullptr when there is none.
    TControl* ResizedControl() const;

protected:
    void MouseEnter() override; // the cursor follows the axis
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
    int SizeOf(const TControl* control) const;
    // The size a drag to that global position asks for, limited and snapped.
    int DraggedSize(QPoint globalPos) const;
    void ApplySize(int size);

    bool FAutoSnap = true;
    bool FBeveled = false;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    TNotifyEvent FOnMoved;

    QPointer<TControl> FControl; // set while dragging
    QPoint FDownPos;             // global position of the press
    int FStartSize = 0;
    int FMaxSize = 0;
    int FNewSize = 0;
};

} // namespace morvane
