// The control base classes: thin classes over QWidget with the properties,
// docking and input hooks of the GUI framework the component pack is written
// against.
//
//   TControl                   every visual control: bounds, docking (Align,
//                              Margins, Anchors), colour and font with their
//                              parent-following flags, Enabled/Visible, tab
//                              order, hints, the loading state, input hooks.
//   TCustomControl             a control that draws itself through Canvas():
//                              Paint() draws synchronously (see below).
//   TCustomTransparentControl  a TCustomControl whose undrawn pixels show
//                              what lies behind it.
//
// Ownership: a component's Owner frees it (ComponentCore); its Parent shows
// it. Both are usually the form. Children are created with an owner, then
// given a parent with SetParent.
//
// Docking: a parent places its visible children in the order alTop, alBottom,
// alLeft, alRight, alClient (each group sorted by its current position), with
// each child's Margins when AlignWithMargins is set. Children with alNone or
// alCustom keep their bounds and follow their Anchors when the parent resizes.
// Nothing is realigned while the parent is loading; Loaded() realigns.
//
// Synchronous painting (TCustomControl): Paint() runs PaintControl() on an
// off-screen frame (QImage) through Canvas(), then shows that frame at once
// with QWidget::repaint(). paintEvent shows the last frame and runs
// PaintControl() itself only when no Paint() prepared one since the last
// Invalidate() or resize. Override PaintControl(), call Paint(). A control
// that can tell what changed since its last paint also overrides
// PaintChanges(): then only that part is drawn and shown.
#pragma once

#include "platform/base/Colors.h"
#include "platform/base/Component.h"
#include "platform/base/ControlTypes.h"
#include "platform/base/Persistent.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontObject.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

namespace morvane {

class TControl;

// Mouse and keyboard event types (published as OnMouseDown, OnKeyPress, ...).
using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a Windows virtual-key code (VK_RETURN 13, VK_ESCAPE 27, ...); a
// handler may change it, 0 swallows the key.
using TKeyEvent = std::function<void(QObject* Sender, quint16& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

inline constexpr quint16 VK_BACK = 8;
inline constexpr quint16 VK_TAB = 9;
inline constexpr quint16 VK_RETURN = 13;
inline constexpr quint16 VK_ESCAPE = 27;
inline constexpr quint16 VK_SPACE = 32;
inline constexpr quint16 VK_PRIOR = 0x21; // Page Up
inline constexpr quint16 VK_NEXT = 0x22;  // Page Down
inline constexpr quint16 VK_END = 0x23;
inline constexpr quint16 VK_HOME = 0x24;
inline constexpr quint16 VK_LEFT = 0x25;
inline constexpr quint16 VK_UP = 0x26;
inline constexpr quint16 VK_RIGHT = 0x27;
inline constexpr quint16 VK_DOWN = 0x28;
inline constexpr quint16 VK_F10 = 0x79;

// The virtual-key code of a Qt key (0 when it has none).
quint16 VirtualKeyFromQt(int qtKey);
// The shift state of Qt modifiers and mouse buttons.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

// Space on the four sides of something. Subclasses declare their defaults and
// say what a change moves.
class TSideMargins : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
public:
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int value) { Change(FLeft, value); }
    void SetTop(int value) { Change(FTop, value); }
    void SetRight(int value) { Change(FRight, value); }
    void SetBottom(int value) { Change(FBottom, value); }
    void SetMargins(int left, int top, int right, int bottom);

    // Copies from margins of the same class; others as TPersistent does.
    void Assign(TPersistent* Source) override;

protected:
    TSideMargins(QObject* owner, int initial);
    // One or more sides changed.
    virtual void Changed() = 0;

private:
    void Change(int& field, int value);

    int FLeft;
    int FTop;
    int FRight;
    int FBottom;
};

// Space kept around a control docked with AlignWithMargins (3 on every side
// unless set).
class TMargins : public TSideMargins {
    Q_OBJECT
    Q_CLASSINFO("Default.Left", "3")
    Q_CLASSINFO("Default.Top", "3")
    Q_CLASSINFO("Default.Right", "3")
    Q_CLASSINFO("Default.Bottom", "3")
public:
    explicit TMargins(TControl* control);

protected:
    void Changed() override;

private:
    TControl* FControl;
};

class TControl : public QWidget, public ComponentCore {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(morvane::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(bool AlignWithMargins READ AlignWithMargins WRITE SetAlignWithMargins)
    Q_PROPERTY(morvane::TMargins* Margins READ Margins WRITE SetMargins)
    Q_PROPERTY(morvane::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(morvane::TFontObject* Font READ FontObject WRITE SetFontObject)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool DoubleBuffered READ DoubleBuffered WRITE SetDoubleBuffered)
    Q_PROPERTY(bool ParentDoubleBuffered READ ParentDoubleBuffered WRITE SetParentDoubleBuffered)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(morvane::TNotifyEvent OnClick READ OnClick WRITE SetOnClick)
    Q_PROPERTY(morvane::TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick)
    Q_PROPERTY(morvane::TNotifyEvent OnMouseEnter READ OnMouseEnter WRITE SetOnMouseEnter)
    Q_PROPERTY(morvane::TNotifyEvent OnMouseLeave READ OnMouseLeave WRITE SetOnMouseLeave)
    Q_PROPERTY(morvane::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown)
    Q_PROPERTY(morvane::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp)
    Q_PROPERTY(morvane::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove)
    Q_PROPERTY(morvane::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter)
    Q_PROPERTY(morvane::TNotifyEvent OnExit READ OnExit WRITE SetOnExit)
    Q_PROPERTY(morvane::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown)
    Q_PROPERTY(morvane::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp)
    Q_PROPERTY(morvane::TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress)
    Q_PROPERTY(morvane::TNotifyEvent OnResize READ OnResize WRITE SetOnResize)
    Q_CLASSINFO("ColorProperties", "Color")
    Q_CLASSINFO("Default.Align", "alNone")
    Q_CLASSINFO("Default.AlignWithMargins", "False")
    Q_CLASSINFO("Default.Anchors", "[akLeft,akTop]")
    Q_CLASSINFO("Default.Color", "clWindow")
    Q_CLASSINFO("Default.ParentColor", "True")
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_CLASSINFO("Default.Enabled", "True")
    Q_CLASSINFO("Default.Visible", "True")
    Q_CLASSINFO("Default.TabOrder", "-1")
    Q_CLASSINFO("Default.TabStop", "False")
    Q_CLASSINFO("Default.DoubleBuffered", "False")
    Q_CLASSINFO("Default.ParentDoubleBuffered", "True")
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_CLASSINFO("Default.Tag", "0")

public:
    explicit TControl(QObject* AOwner = nullptr);
    ~TControl() override;

    // Parent: the control that shows this one (nullptr for none). Setting it
    // takes the parent's colour and font where ParentColor/ParentFont are set
    // and realigns the parent.
    TControl* Parent() const;
    void SetParent(TControl* AParent);

    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // Bounds relative to the parent, in pixels.
    int Left() const { return geometry().x(); }
    int Top() const { return geometry().y(); }
    int Width() const { return geometry().width(); }
    int Height() const { return geometry().height(); }
    void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    QRect ClientRect() const { return rect(); }
    // Sets all four at once (the bounds the control keeps when not docked and
    // the origin of its anchors). Negative sizes become 0.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool value);
    TMargins* Margins() const { return FMargins; }
    void SetMargins(TMargins* value) { FMargins->Assign(value); }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);

    // Colour; setting a different value clears ParentColor and announces the
    // change (ColorChanged: Invalidate, then children that follow it).
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);

    // The control's font; changing it clears ParentFont (FontChanged).
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont.Assign(value); }
    TFontObject* FontObject() const { return FFontObject; }
    void SetFontObject(TFontObject* value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    // The control's own flags: a child of a disabled or hidden parent keeps
    // them (isEnabled()/isVisible() give the effective state).
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // Position among the parent's children in the tab chain (0-based).
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    // Stored only: Qt always double-buffers.
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value);
    bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
    void SetParentDoubleBuffered(bool value);

    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    // Marks the control for repainting (a later paint). Controls override it
    // to refresh derived settings.
    virtual void Invalidate();
    // Repaints now.
    virtual void Repaint();
    // Takes the keyboard focus; raises EInvalidOperation when the control
    // cannot take it (disabled or hidden).
    virtual void SetFocus();
    bool CanFocus() const;
    bool Focused() const { return hasFocus(); }

    // Ends the loading state; a container realigns its children and applies
    // the stored tab order.
    void Loaded() override;
    // Places the children now (docking and anchors).
    void Realign();
    // How many times Realign placed the children (for tests).
    int AlignCount() const { return FAlignCount; }

    // Child controls in creation order.
    QList<TControl*> Controls() const;

    // Stored tests for the form writer: a colour or font taken from the
    // parent is not written.
    Q_INVOKABLE bool IsColorStored() const { return !FParentColor; }
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }

    // The dialog-key notification (Enter, Escape) that the focused control
    // did not take: a control returns true when it handled the key. The base
    // passes it on to its children, in order, until one handles it.
    virtual bool DialogKey(quint16 Key, TShiftState Shift);

    // Raises OnClick. Controls override it to act on a click.
    virtual void Click();

    // Events.
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(const TNotifyEvent& e) { FOnClick = e; }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(const TNotifyEvent& e) { FOnDblClick = e; }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(const TNotifyEvent& e) { FOnMouseEnter = e; }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(const TNotifyEvent& e) { FOnMouseLeave = e; }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& e) { FOnMouseMove = e; }
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(const TNotifyEvent& e) { FOnEnter = e; }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(const TNotifyEvent& e) { FOnExit = e; }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { FOnKeyDown = e; }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { FOnKeyUp = e; }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& e) { FOnKeyPress = e; }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(const TNotifyEvent& e) { FOnResize = e; }

protected:
    // Reports an exception escaping one of this control's handlers here, in
    // our own frame, so it never unwinds through Qt's event delivery.
    bool event(QEvent* event) override;

    // Input hooks, each called by the matching Qt event; the base raises the
    // matching event property. Override and call the inherited one first.
    virtual void MouseEnter(); // the mouse entered (raises OnMouseEnter)
    virtual void MouseLeave(); // the mouse left (raises OnMouseLeave)
    // A mouse button went down / up over the control. For a left press and
    // release inside the control Click() runs before MouseUp.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void DblClick();
    virtual void KeyDown(quint16& Key, TShiftState Shift);
    virtual void KeyUp(quint16& Key, TShiftState Shift);
    // A character typed while focused (Enter arrives as QChar(13)).
    virtual void KeyPress(QChar& Key);
    virtual void DoEnter(); // focus gained (raises OnEnter)
    virtual void DoExit();  // focus lost (raises OnExit)
    // Whether the control takes this virtual key itself instead of offering
    // it to the form as a dialog key (Enter, Escape). Default: no.
    virtual bool WantsKey(quint16 Key) const;

    // Change notifications.
    virtual void ColorChanged(); // Invalidate, then children with ParentColor
    virtual void FontChanged();  // Invalidate, then children with ParentFont
    virtual void EnabledChanged();
    virtual void Resized(); // after the size changed: realign, OnResize
    // The area children are docked in (a panel leaves out its bevels).
    virtual QRect AdjustClientRect() const;

    // Qt events mapped onto the hooks above.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Bounds set by the docking layout (not the control's own bounds).
    void PlaceBounds(const QRect& bounds);
    // Colour or font taken from the parent, keeping the Parent* flags.
    void ParentColorChanged(TColor parentColor);
    void ParentFontChanged(const TFont& parentFont);

private:
    void RequestParentRealign();
    void AlignChildren();
    void AnchorChild(TControl* child, const QSize& clientSize);
    void CaptureAnchorOrigin();
    void UpdateTabChain();
    // Links the focusable controls of the whole window in tab order.
    void ApplyFocusChain();
    void ApplyHint();
    void ApplyFocusPolicy();

    int FTag = 0;
    TAlign FAlign = alNone;
    bool FAlignWithMargins = false;
    TMargins* FMargins;
    TAnchors FAnchors = TAnchors(akLeft | akTop);
    QRect FExplicitBounds; // the bounds last set by the control's own setters
    QSize FAnchorOrigin;   // the parent's size when they were set
    TColor FColor = clWindow;
    bool FParentColor = true;
    TFont FFont;
    TFontObject* FFontObject;
    bool FParentFont = true;
    bool FTakingParentFont = false;
    bool FEnabled = true;
    bool FVisible = true;
    int FTabOrder = -1;
    bool FTabStop = false;
    bool FDoubleBuffered = false;
    bool FParentDoubleBuffered = true;
    QString FHint;
    bool FShowHint = false;
    bool FAligning = false;
    bool FAlignPending = false;
    QSize FAlignedSize{-1, -1};
    int FAlignCount = 0;
    bool FLeftPressed = false;

    TNotifyEvent FOnClick, FOnDblClick, FOnMouseEnter, FOnMouseLeave, FOnEnter, FOnExit, FOnResize;
    TMouseEvent FOnMouseDown, FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TKeyEvent FOnKeyDown, FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
};

// A control that draws itself (buttons, panels, progress bars).
class TCustomControl : public TControl {
    Q_OBJECT
public:
    explicit TCustomControl(QObject* AOwner = nullptr);
    ~TCustomControl() override;

    // The on-screen canvas: it draws into the control's current frame. What
    // is drawn outside Paint() shows at the next repaint.
    morvane::Canvas* Canvas() { return &FCanvas; }
    // The last frame drawn (Width x Height, at least 1 x 1, times FrameScale).
    const QImage& Frame() const { return FFrame; }
    // Frame pixels per control pixel: the screen's pixel ratio when the
    // control draws at it and the ratio is a whole number, otherwise 1.
    int FrameScale() const;

    // Draws the control now: PaintControl() onto the frame, then the frame is
    // shown at once (QWidget::repaint). A Paint() from inside PaintControl()
    // is ignored: the frame being drawn is shown when it is done.
    void Paint();
    // Number of times PaintControl() ran, from Paint() or a platform paint.
    int PaintCount() const { return FPaintCount; }

    // Marks the frame stale and asks for a later paint.
    void Invalidate() override;
    void Repaint() override { Paint(); }

protected:
    // The drawing algorithm: draws the whole control onto Canvas(). The base
    // fills the frame with Color.
    virtual void PaintControl();
    // Whether undrawn pixels let the parent show through. The frame is then
    // cleared to transparent before every PaintControl().
    virtual bool TransparentFrame() const { return false; }
    // Whether the control draws its frame at the screen's pixel ratio: its
    // canvas then has that scale, so what it draws is sharp on the screen.
    virtual bool DrawsAtDeviceScale() const { return false; }
    // Draws only what changed since the last paint onto the frame as that
    // paint left it (not cleared): the rectangle it changed, the only part
    // shown; std::nullopt, having drawn nothing, when the whole control must
    // be drawn by PaintControl(). Asked only while the last frame is valid
    // and of the control's size. The base never draws in part. In control
    // pixels, as the canvas draws.
    virtual std::optional<QRect> PaintChanges() { return std::nullopt; }
    void UpdateFrameFormat();

    void paintEvent(QPaintEvent* event) override;
    void Resized() override;

private:
    void DrawFrame();

    QImage FFrame;
    morvane::Canvas FCanvas;
    int FPaintCount = 0;
    QRect FChangedPart; // of the frame, by the last DrawFrame()
    bool FFrameValid = false;
    bool FPainting = false;
    bool FInPaintEvent = false;
};

// A self-drawn control that lets its parent show through wherever it leaves
// the frame untouched. Mouse input passes through unless InterceptMouse.
class TCustomTransparentControl : public TCustomControl {
    Q_OBJECT
public:
    explicit TCustomTransparentControl(QObject* AOwner = nullptr);

    bool InterceptMouse() const { return FInterceptMouse; }
    void SetInterceptMouse(bool value);

protected:
    // Draws nothing: the base leaves the whole frame transparent.
    void PaintControl() override {}
    bool TransparentFrame() const override { return true; }

private:
    bool FInterceptMouse = false;
};

} // namespace morvane
