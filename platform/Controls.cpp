/*
 * Gives a tree of Qt widgets docking, anchors, inherited colour and font, and events in the
 * controls' own terms. A change of bounds or visibility ends in the parent's Realign, which places
 * docked children around a shrinking rectangle and anchored ones from their remembered bounds.
 * Colour and font travel from parent to child for as long as the child has not set its own. Qt
 * events enter through the event overrides, are translated, and leave as method calls that raise
 * the matching handlers. TCustomControl adds an off-screen frame, drawn when stale and copied to
 * the screen in paintEvent.
 */
#include "platform/Controls.h"

#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/Forms.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace morvane {

// ---------------------------------------------------------------------------
// Keys and shift state

quint16 VirtualKeyFromQt(int qtKey) {
    // Letters, digits and function keys run in sequence in both numberings, so an offset converts
    // them: Qt::Key_C lies two past Qt::Key_A and becomes 'C', and F5 becomes 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<quint16>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<quint16>('0' + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<quint16>(0x70 + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        // Zero stands for a key without a code: keyPressEvent then skips KeyDown but still passes
        // the key's text to KeyPress.
        return 0;
    }
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        s |= ssShift;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        s |= ssAlt;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        s |= ssCtrl;
    }
    if (buttons.testFlag(Qt::LeftButton)) {
        s |= ssLeft;
    }
    if (buttons.testFlag(Qt::RightButton)) {
        s |= ssRight;
    }
    if (buttons.testFlag(Qt::MiddleButton)) {
        s |= ssMiddle;
    }
    return s;
}

namespace {
bool MouseButtonFromQt(Qt::MouseButton qt, TMouseButton& out) {
    switch (qt) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

template <typename Event, typename... Args> void Raise(const Event& e, Args&&... args) {
    if (e) {
        e(std::forward<Args>(args)...);
    }
}
} // namespace

// ---------------------------------------------------------------------------
// TMargins

TSideMargins::TSideMargins(QObject* owner, int initial)
    : TPersistent(owner), FLeft(initial), FTop(initial), FRight(initial), FBottom(initial) {}

void TSideMargins::Change(int& field, int value) {
    if (field != value) {
        field = value;
        Changed();
    }
}

void TSideMargins::SetMargins(int left, int top, int right, int bottom) {
    SetLeft(left);
    SetTop(top);
    SetRight(right);
    SetBottom(bottom);
}

void TSideMargins::Assign(TPersistent* Source) {
    // Comparing meta-objects demands the same class on both sides, not merely a related one, which
    // is what makes the cast below valid; other sources, null included, go to the base class.
    if (Source != nullptr && Source->metaObject() == metaObject()) {
        const auto* other = static_cast<const TSideMargins*>(Source);
        SetMargins(other->FLeft, other->FTop, other->FRight, other->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

TMargins::TMargins(TControl* control) : TSideMargins(control, 3), FControl(control) {}

void TMargins::Changed() {
    if (FControl != nullptr && FControl->AlignWithMargins()) {
        if (TControl* parent = FControl->Parent()) {
            parent->Realign();
        }
    }
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(QObject* AOwner)
    : QWidget(nullptr), ComponentCore(this, AOwner), FMargins(new TMargins(this)),
      FFontObject(new TFontObject(&FFont, this)) {
    // Controls start with no size, as the framework's do; owners size them.
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_NoMousePropagation);
    // A font change normally means the control now has a font of its own. ParentFontChanged sets
    // FTakingParentFont around its copy, so taking over the parent's font keeps the inheritance
    // on.
    FFont.OnChange = [this](TFont&) {
        if (!FTakingParentFont) {
            FParentFont = false;
        }
        FontChanged();
    };
    ApplyFocusPolicy();
}

TControl::~TControl() {
    MarkDestroying();
    FFont.OnChange = nullptr;
}

TControl* TControl::Parent() const {
    // Null for a top-level control and also when the Qt parent is not a TControl; code that cares
    // about the second case looks at parentWidget() too.
    return qobject_cast<TControl*>(parentWidget());
}

void TControl::SetParent(TControl* AParent) {
    TControl* old = Parent();
    if (old == AParent) {
        return;
    }
    // Qt moves a widget to (0, 0) when it gets a new parent, so the bounds are saved and put back.
    const QRect bounds = geometry();
    setParent(AParent);
    setGeometry(bounds);
    if (old != nullptr) {
        old->Realign();
    }
    if (AParent == nullptr) {
        return;
    }
    if (FParentColor) {
        ParentColorChanged(AParent->Color());
    }
    if (FParentFont) {
        ParentFontChanged(AParent->Font());
    }
    if (FParentDoubleBuffered) {
        FDoubleBuffered = AParent->DoubleBuffered();
    }
    CaptureAnchorOrigin();
    // The child is already in Controls() here, so as the fourth child it gets 4 - 1 = 3. While
    // loading, the stored order is left for Loaded to apply.
    if (!IsLoading()) {
        // Appended at the end of the parent's tab chain.
        FTabOrder = static_cast<int>(AParent->Controls().size()) - 1;
    }
    // Qt hides a widget when its parent changes, so the wanted visibility is applied again.
    QWidget::setVisible(FVisible);
    AParent->Realign();
}

QList<TControl*> TControl::Controls() const {
    return findChildren<TControl*>(QString(), Qt::FindDirectChildrenOnly);
}

// Bounds ---------------------------------------------------------------------

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const QRect bounds(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
    // The bounds asked for and the parent's size at that moment form the pair AnchorChild computes
    // from; they have to be updated together.
    FExplicitBounds = bounds;
    CaptureAnchorOrigin();
    PlaceBounds(bounds);
    // A docked control is placed once more by this: a top-docked one keeps the height just set,
    // but its position and width come from the parent.
    RequestParentRealign();
}

void TControl::PlaceBounds(const QRect& bounds) {
    // Moves the control without touching FExplicitBounds, so a placement made by the parent does
    // not become the new basis for anchoring.
    const QRect old = geometry();
    if (old == bounds) {
        return;
    }
    setGeometry(bounds);
    // Qt delivers resize events only to shown widgets; docking must not wait.
    if (old.size() != bounds.size()) {
        Resized();
    }
}

void TControl::CaptureAnchorOrigin() {
    if (TControl* parent = Parent()) {
        FAnchorOrigin = parent->size();
    } else if (parentWidget() != nullptr) {
        FAnchorOrigin = parentWidget()->size();
    }
}

void TControl::RequestParentRealign() {
    if (TControl* parent = Parent()) {
        parent->Realign();
    }
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) {
        return;
    }
    FAlign = value;
    if (value == alNone || value == alCustom) {
        // Undocked again: the current bounds become the control's own.
        FExplicitBounds = geometry();
        CaptureAnchorOrigin();
    }
    RequestParentRealign();
}

void TControl::SetAlignWithMargins(bool value) {
    if (FAlignWithMargins != value) {
        FAlignWithMargins = value;
        RequestParentRealign();
    }
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors != value) {
        FAnchors = value;
        // The current place becomes the new basis, so changing anchors does not itself move the
        // control; the effect shows when the parent is next resized.
        FExplicitBounds = geometry();
        CaptureAnchorOrigin();
    }
}

QRect TControl::AdjustClientRect() const {
    return rect();
}

void TControl::Resized() {
    Realign();
    Raise(FOnResize, this);
}

bool TControl::event(QEvent* event) {
    // Exceptions must not escape into Qt's event loop. The text is fetched inside the catch block,
    // while the exception is current, and shown after the block has ended.
    QString message;
    try {
        return QWidget::event(event);
    } catch (...) {
        message = CurrentExceptionMessage();
    }
    if (event->type() == QEvent::Paint) {
        // Not from inside a paint: the box would run a nested event loop
        // while the window is being drawn.
        QMetaObject::invokeMethod(
            qApp, [message] { ShowErrorMessage(message); }, Qt::QueuedConnection);
    } else {
        ShowErrorMessage(message);
    }
    return true;
}

void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt holds back the resize event of a hidden widget until it is shown; by then PlaceBounds may
    // have aligned for this very size, and nothing is left to do.
    if (size() != FAlignedSize) {
        Resized();
    }
}

void TControl::Realign() {
    // A child's resize handler can ask for alignment while this pass is still placing children;
    // such a request, like one during loading, is just noted, which keeps the pass from entering
    // itself.
    if (IsLoading() || FAligning) {
        FAlignPending = true;
        return;
    }
    FAligning = true;
    FAlignPending = false;
    try {
        AlignChildren();
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
    // Recorded after a complete pass, as resizeEvent takes this size to mean that the children
    // already fit.
    FAlignedSize = size();
    ++FAlignCount;
}

void TControl::AlignChildren() {
    // Docked children cut strips off `area` in a fixed order: top, bottom, left, right, and
    // alClient gets the rest. Without margins, in a 200 × 100 parent, a top child 20 high leaves
    // 200 × 80; a left child 50 wide is then 80 high and leaves 150 × 80.
    QRect area = AdjustClientRect();
    std::vector<TControl*> children;
    for (TControl* c : Controls()) {
        // FVisible is what was asked for, not Qt's visibility, which is false until the window is
        // shown; layout therefore works before that, and hidden controls take no space.
        if (c->FVisible) {
            children.push_back(c);
        }
    }
    const auto margin = [](const TControl* c) {
        return c->FAlignWithMargins ? QMargins(c->FMargins->Left(), c->FMargins->Top(),
                                               c->FMargins->Right(), c->FMargins->Bottom())
                                    : QMargins();
    };
    // Docked siblings of one kind keep their current order along the edge.
    const auto ordered = [&](TAlign align) {
        std::vector<TControl*> group;
        for (TControl* c : children) {
            if (c->FAlign == align) {
                group.push_back(c);
            }
        }
        // Sorted by the outer edge, the one nearest the parent's edge first, so a control's
        // position decides where it docks among its siblings. Ties keep the order of the children.
        std::stable_sort(group.begin(), group.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        return group;
    };
    // Every docked control keeps at least zero size even when space runs out.
    const auto clampSize = [](int v) { return std::max(0, v); };
    for (TControl* c : ordered(alTop)) {
        const QMargins m = margin(c);
        const int h = c->Height();
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(),
                             clampSize(area.width() - m.left() - m.right()), h));
        area.setTop(area.top() + h + m.top() + m.bottom());
    }
    for (TControl* c : ordered(alBottom)) {
        const QMargins m = margin(c);
        const int h = c->Height();
        // QRect::bottom() is one less than top + height, so the far edge is computed. With an area
        // of top 0 and height 100, h = 20 and margins of 3, y is 100 - 3 - 20 = 77, and a height
        // of 74 remains.
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + area.height() - m.bottom() - h,
                             clampSize(area.width() - m.left() - m.right()), h));
        area.setHeight(area.height() - h - m.top() - m.bottom());
    }
    for (TControl* c : ordered(alLeft)) {
        const QMargins m = margin(c);
        const int w = c->Width();
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(), w,
                             clampSize(area.height() - m.top() - m.bottom())));
        area.setLeft(area.left() + w + m.left() + m.right());
    }
    for (TControl* c : ordered(alRight)) {
        const QMargins m = margin(c);
        const int w = c->Width();
        c->PlaceBounds(QRect(area.left() + area.width() - m.right() - w, area.top() + m.top(), w,
                             clampSize(area.height() - m.top() - m.bottom())));
        area.setWidth(area.width() - w - m.left() - m.right());
    }
    // `area` is not reduced here: several alClient children get the same rectangle, apart from
    // their margins, and overlap.
    for (TControl* c : ordered(alClient)) {
        const QMargins m = margin(c);
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(),
                             clampSize(area.width() - m.left() - m.right()),
                             clampSize(area.height() - m.top() - m.bottom())));
    }
    for (TControl* c : children) {
        if (c->FAlign == alNone || c->FAlign == alCustom) {
            AnchorChild(c, size());
        }
    }
}

void TControl::AnchorChild(TControl* child, const QSize& clientSize) {
    // Starting from the explicit bounds instead of the current ones keeps rounding from adding up
    // over many resizes, and a control squeezed to nothing regains its size when the parent grows
    // back.
    const QRect e = child->FExplicitBounds;
    const QSize origin = child->FAnchorOrigin;
    if (!origin.isValid() || e.isNull()) {
        return;
    }
    // One axis: the edges anchored keep their distance to the parent's edges;
    // with neither edge anchored the control keeps its relative centre.
    const auto axis = [](int pos, int len, int oldSize, int newSize, bool nearEdge, bool farEdge,
                         int& outPos, int& outLen) {
        // For pos 10, len 50 and a parent growing from 200 to 400, delta is 200. Both edges give
        // length 250; the far edge alone moves pos to 210; neither puts the centre at 35 * 400 /
        // 200 = 70, hence pos 45. The near edge alone changes nothing.
        const int delta = newSize - oldSize;
        outPos = pos;
        outLen = len;
        if (nearEdge && farEdge) {
            outLen = std::max(0, len + delta);
        } else if (farEdge) {
            outPos = pos + delta;
        } else if (!nearEdge && oldSize > 0) {
            outPos = MulDiv(pos + len / 2, newSize, oldSize) - len / 2;
        }
    };
    int x = 0;
    int w = 0;
    int y = 0;
    int h = 0;
    axis(e.x(), e.width(), origin.width(), clientSize.width(), child->FAnchors.testFlag(akLeft),
         child->FAnchors.testFlag(akRight), x, w);
    axis(e.y(), e.height(), origin.height(), clientSize.height(), child->FAnchors.testFlag(akTop),
         child->FAnchors.testFlag(akBottom), y, h);
    // PlaceBounds rather than SetBounds: the latter would overwrite the basis just used.
    child->PlaceBounds(QRect(x, y, w, h));
}

// Colour and font ---------------------------------------------------------------

void TControl::SetColor(TColor value) {
    if (FColor == value) {
        return;
    }
    FColor = value;
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (FParentColor == value) {
        return;
    }
    FParentColor = value;
    if (value) {
        if (TControl* parent = Parent()) {
            ParentColorChanged(parent->Color());
        }
    }
}

void TControl::ParentColorChanged(TColor parentColor) {
    // Colour descends level by level through ColorChanged; a child with its own colour, or one
    // that already matches, ends that branch.
    if (!FParentColor || FColor == parentColor) {
        return;
    }
    FColor = parentColor;
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
    for (TControl* child : Controls()) {
        child->ParentColorChanged(FColor);
    }
}

void TControl::SetFontObject(TFontObject* value) {
    if (value != nullptr) {
        FFont.Assign(*value->Font());
    }
}

void TControl::SetParentFont(bool value) {
    if (FParentFont == value) {
        return;
    }
    FParentFont = value;
    if (value) {
        if (TControl* parent = Parent()) {
            ParentFontChanged(parent->Font());
        }
    }
}

void TControl::ParentFontChanged(const TFont& parentFont) {
    if (!FParentFont || FFont.SameAttributes(parentFont)) {
        return;
    }
    // Tells the font's OnChange that this change is inherited. It has to be cleared on failure
    // too, or a later font of the control's own would look inherited.
    FTakingParentFont = true;
    try {
        FFont.Assign(parentFont);
    } catch (...) {
        FTakingParentFont = false;
        throw;
    }
    FTakingParentFont = false;
}

void TControl::FontChanged() {
    setFont(FFont.ToQFont());
    Invalidate();
    for (TControl* child : Controls()) {
        child->ParentFontChanged(FFont);
    }
}

// Flags ---------------------------------------------------------------------------

void TControl::SetEnabled(bool value) {
    if (FEnabled == value) {
        return;
    }
    FEnabled = value;
    QWidget::setEnabled(value);
    EnabledChanged();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::SetVisible(bool value) {
    if (FVisible == value) {
        return;
    }
    FVisible = value;
    // A control without a parent is never shown on its own (TForm overrides).
    if (parentWidget() != nullptr || !value) {
        QWidget::setVisible(value);
    }
    RequestParentRealign();
}

void TControl::SetTabOrder(int value) {
    if (IsLoading()) {
        // Applied in Loaded, once every sibling exists.
        FTabOrder = value;
        return;
    }
    TControl* parent = Parent();
    if (parent == nullptr) {
        FTabOrder = value;
        return;
    }
    QList<TControl*> chain = parent->Controls();
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl* a, TControl* b) { return a->FTabOrder < b->FTabOrder; });
    // This control is taken out first, so `value` is its index in the final order: moving C to 0
    // in A, B, C gives C, A, B, renumbered 0, 1, 2. Values outside the chain go to its nearer end.
    chain.removeOne(this);
    const auto index = std::clamp<qsizetype>(value, 0, chain.size());
    chain.insert(index, this);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        chain[i]->FTabOrder = static_cast<int>(i);
    }
    parent->UpdateTabChain();
}

void TControl::UpdateTabChain() {
    // Stored tab orders may have gaps or repeats: renumber them 0..n-1.
    QList<TControl*> chain = Controls();
    std::stable_sort(chain.begin(), chain.end(),
                     [](TControl* a, TControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (qsizetype i = 0; i < chain.size(); ++i) {
        chain[i]->FTabOrder = static_cast<int>(i);
        if (i > 0) {
            // Qt links pairs, so they have to be set from front to back.
            QWidget::setTabOrder(chain[i - 1], chain[i]);
        }
    }
}

void TControl::SetTabStop(bool value) {
    FTabStop = value;
    ApplyFocusPolicy();
}

void TControl::ApplyFocusPolicy() {
    setFocusPolicy(FTabStop ? Qt::TabFocus : Qt::NoFocus);
}

void TControl::SetDoubleBuffered(bool value) {
    FDoubleBuffered = value;
    FParentDoubleBuffered = false;
}

void TControl::SetParentDoubleBuffered(bool value) {
    FParentDoubleBuffered = value;
    if (value) {
        if (TControl* parent = Parent()) {
            FDoubleBuffered = parent->DoubleBuffered();
        }
    }
}

void TControl::SetHint(const QString& value) {
    FHint = value;
    ApplyHint();
}

void TControl::SetShowHint(bool value) {
    FShowHint = value;
    ApplyHint();
}

void TControl::ApplyHint() {
    setToolTip(FShowHint ? FHint : QString());
}

void TControl::Invalidate() {
    update();
}

void TControl::Repaint() {
    repaint();
}

bool TControl::CanFocus() const {
    // A disabled or hidden ancestor bars the focus too. Plain widgets in between are passed over,
    // and the controls' own flags are read, so the answer does not depend on the window being on
    // screen.
    for (const QWidget* w = this; w != nullptr; w = w->parentWidget()) {
        const auto* c = qobject_cast<const TControl*>(w);
        if (c != nullptr && (!c->FEnabled || !c->FVisible)) {
            return false;
        }
    }
    return true;
}

void TControl::SetFocus() {
    if (!CanFocus()) {
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    }
    QWidget::setFocus(Qt::OtherFocusReason);
}

void TControl::Loaded() {
    ComponentCore::Loaded();
    // This control's stored tab order counts among its siblings now, so the parent's chain is
    // rebuilt, then that of its own children. Realign makes up for requests that were merely noted
    // during loading.
    if (TControl* parent = Parent()) {
        parent->UpdateTabChain();
    }
    UpdateTabChain();
    Realign();
}

// Input -------------------------------------------------------------------------

bool TControl::DialogKey(quint16 Key, TShiftState Shift) {
    // Offers the key depth first; the first control to take it ends the search. This base version
    // takes none itself.
    for (TControl* child : Controls()) {
        if (child->DialogKey(Key, Shift)) {
            return true;
        }
    }
    return false;
}

bool TControl::WantsKey(quint16) const {
    return false;
}

void TControl::Click() {
    Raise(FOnClick, this);
}
void TControl::DblClick() {
    Raise(FOnDblClick, this);
}
void TControl::MouseEnter() {
    Raise(FOnMouseEnter, this);
}
void TControl::MouseLeave() {
    Raise(FOnMouseLeave, this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(FOnMouseDown, this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(FOnMouseUp, this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    Raise(FOnMouseMove, this, Shift, X, Y);
}
void TControl::KeyDown(quint16& Key, TShiftState Shift) {
    // The handler gets the key by reference: setting it to 0 swallows the key, which keyPressEvent
    // tests afterwards.
    if (FOnKeyDown) {
        FOnKeyDown(this, Key, Shift);
    }
}
void TControl::KeyUp(quint16& Key, TShiftState Shift) {
    if (FOnKeyUp) {
        FOnKeyUp(this, Key, Shift);
    }
}
void TControl::KeyPress(QChar& Key) {
    if (FOnKeyPress) {
        FOnKeyPress(this, Key);
    }
}
void TControl::DoEnter() {
    Raise(FOnEnter, this);
}
void TControl::DoExit() {
    Raise(FOnExit, this);
}

void TControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    MouseEnter();
}

void TControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TControl::mousePressEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (button == mbLeft) {
        // A click needs a press that began on this control; the release checks this flag.
        FLeftPressed = true;
    }
    const QPoint p = event->position().toPoint();
    MouseDown(button, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TControl::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QPoint p = event->position().toPoint();
    // The control may be freed by a handler below; stop touching it then.
    QPointer<TControl> self(this);
    if (button == mbLeft && FLeftPressed) {
        FLeftPressed = false;
        if (rect().contains(p)) {
            Click();
            if (!self) {
                return;
            }
        }
    }
    // On a release Qt's buttons() no longer holds the released button, so Shift lacks it, unlike
    // in MouseDown.
    MouseUp(button, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TControl::mouseDoubleClickEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const QPoint p = event->position().toPoint();
    // FLeftPressed is not set here, so the release after a double-click raises MouseUp without a
    // second Click.
    if (button == mbLeft) {
        DblClick();
    }
    MouseDown(button, ShiftStateFromQt(event->modifiers(), event->buttons()) | ssDouble, p.x(),
              p.y());
}

void TControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TControl::keyPressEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQt(event->key());
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    QPointer<TControl> self(this);
    // Enter and Escape go to the form's dialog handling before this control's own key events,
    // unless the control claims them through WantsKey.
    if ((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key)) {
        if (TForm* form = GetParentForm(this); form != nullptr && form->DialogKey(key, shift)) {
            // Touches the event, not the control, which a handler run by the form may have freed.
            event->accept();
            return;
        }
        if (!self) {
            return;
        }
    }
    if (key != 0) {
        KeyDown(key, shift);
        if (!self) {
            return;
        }
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QString text = event->text();
    // Both Enter keys arrive as one carriage return, whatever text Qt supplied. The key is tested
    // after KeyDown, so a handler's change to it counts.
    if (key == VK_RETURN) {
        text = QStringLiteral("\r");
    }
    // One KeyPress per UTF-16 unit: a character outside the basic plane comes as two halves, and
    // keys without text, such as the arrows, raise none.
    for (QChar ch : text) {
        KeyPress(ch);
        if (!self) {
            return;
        }
    }
    event->accept();
}

void TControl::keyReleaseEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQt(event->key());
    if (key != 0) {
        KeyUp(key, ShiftStateFromQt(event->modifiers()));
    }
    event->accept();
}

void TControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    DoEnter();
}

void TControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    DoExit();
}

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(QObject* AOwner)
    : TControl(AOwner), FFrame(1, 1, QImage::Format_RGB32), FCanvas(&FFrame) {
    FFrame.fill(Qt::white);
    UpdateFrameFormat();
}

TCustomControl::~TCustomControl() {
    FCanvas.SetTarget(nullptr);
}

void TCustomControl::UpdateFrameFormat() {
    // An opaque widget promises to paint all its pixels, so Qt skips the background; a transparent
    // frame needs it. The frame is marked stale because DrawFrame may have to switch the image
    // format.
    setAttribute(Qt::WA_OpaquePaintEvent, !TransparentFrame());
    FFrameValid = false;
}

void TCustomControl::Paint() {
    if (FPainting) {
        return;
    }
    DrawFrame();
    // The frame is valid by now, so the paint event that repaint() runs at once merely copies it.
    // Inside a paint event repaint() would recurse.
    if (isVisible() && !FInPaintEvent) {
        repaint();
    }
}

void TCustomControl::DrawFrame() {
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    const QImage::Format format =
        TransparentFrame() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // The image is replaced in place, so the canvas, which points at FFrame, keeps its target. New
    // pixels are uninitialised and get the control's colour first; an opaque image that still fits
    // keeps its old contents under the new drawing.
    if (FFrame.size() != wanted || FFrame.format() != format) {
        FFrame = QImage(wanted, format);
        const TColor rgb = ColorToRGB(Color());
        FFrame.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    }
    if (TransparentFrame()) {
        FFrame.fill(Qt::transparent);
    }
    FPainting = true;
    ++FPaintCount;
    try {
        PaintControl();
    } catch (...) {
        FPainting = false;
        // Counted as valid although unfinished: otherwise the next paint events would draw again
        // and report the same error, instead of waiting until Invalidate or a resize makes the
        // frame stale.
        FFrameValid = true;
        throw;
    }
    FPainting = false;
    FFrameValid = true;
}

void TCustomControl::PaintControl() {
    FCanvas.Brush().Color = Color();
    FCanvas.Brush().Style = bsSolid;
    FCanvas.FillRect(TRect{0, 0, FFrame.width(), FFrame.height()});
}

void TCustomControl::Invalidate() {
    // The drawing itself waits for the paint event, so several calls in a row cost one drawing.
    FFrameValid = false;
    update();
}

void TCustomControl::Resized() {
    // Set before the base call, whose OnResize handler may itself call Paint and leave a fresh
    // frame behind.
    FFrameValid = false;
    TControl::Resized();
}

void TCustomControl::paintEvent(QPaintEvent* event) {
    FInPaintEvent = true;
    try {
        // The size test covers a widget that has outgrown its frame although the flag says valid.
        // FInPaintEvent keeps Paint from calling repaint() meanwhile.
        if (!FFrameValid || FFrame.width() < width() || FFrame.height() < height()) {
            DrawFrame();
        }
    } catch (...) {
        FInPaintEvent = false;
        throw;
    }
    FInPaintEvent = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, FFrame);
}

// ---------------------------------------------------------------------------
// TCustomTransparentControl

TCustomTransparentControl::TCustomTransparentControl(QObject* AOwner) : TCustomControl(AOwner) {
    // While the base constructor runs, a virtual call does not reach this class's overrides, so
    // the frame format is settled again here.
    UpdateFrameFormat();
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TCustomTransparentControl::SetInterceptMouse(bool value) {
    FInterceptMouse = value;
    setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

} // namespace morvane
