/*
 * Implements the common control on top of QWidget: parenting, inherited colour and font,
 * visibility, tab order and focus. Colour and font travel down the tree: a change in a control
 * notifies its children, and those that still follow their parent take the value and pass it on.
 * The control keeps its own flags and tab numbers beside Qt's state and pushes them to Qt when
 * they change. While a form is loading, tab orders are only stored; Loaded then numbers the
 * siblings, and the outermost control links the window's focus chain.
 */
#include "platform/base/Errors.h"
#include "platform/controls/Controls.h"

#include <QPaintEvent>

namespace morvane {

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(QObject* AOwner)
    : QWidget(nullptr), ComponentCore(this, AOwner), FMargins(new TMargins(this)),
      FFontObject(new TFontObject(&FFont, this)) {
    // Controls start with no size, as the framework's do; owners size them.
    setGeometry(0, 0, 0, 0);
    // Keeps mouse events this control does not handle from going on to its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    // Each font change lands here. One made on the control itself ends the following of the
    // parent's font; one taken from the parent, marked by FTakingParentFont, must not.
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
    // From here on a font change can no longer call into a control that is being torn down.
    FFont.OnChange = nullptr;
}

TControl* TControl::Parent() const {
    // Null also when the parent is a QWidget that is not a TControl.
    return qobject_cast<TControl*>(parentWidget());
}

void TControl::SetParent(TControl* AParent) {
    TControl* old = Parent();
    if (old == AParent) {
        return;
    }
    // Qt moves a widget to the origin of its new parent, so the bounds are saved and put back.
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
    // Controls() already counts this control, so with three siblings the size is 4 and the new
    // order is 3. While loading, the stored order must survive, so it is left alone.
    if (!IsLoading()) {
        // Appended at the end of the parent's tab chain.
        FTabOrder = static_cast<int>(AParent->Controls().size()) - 1;
        AParent->UpdateTabChain();
    }
    // Qt hides a widget when its parent changes; this brings back the state the control itself
    // holds.
    QWidget::setVisible(FVisible);
    AParent->Realign();
}

QList<TControl*> TControl::Controls() const {
    return findChildren<TControl*>(QString(), Qt::FindDirectChildrenOnly);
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

// Takes the parent's colour and passes it on through ColorChanged. The cascade stops at a control
// that has its own colour or already has this one.
void TControl::ParentColorChanged(TColor parentColor) {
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
        // Copies the attributes into the control's own font; the object passed in is not kept.
        // OnChange then does the rest.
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
    FTakingParentFont = true;
    // The flag must be cleared on an exception too, or later changes made on the control itself
    // would no longer end the following of the parent.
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

// Moves the control to a position among its siblings and renumbers them all. With A, B, C, D at 0
// to 3, setting D to 1 gives A, D, B, C.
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
    // Taken out before clamping, so the highest position allowed is the end of the remaining list;
    // too large a value means last, a negative one first.
    chain.removeOne(this);
    const auto index = std::clamp<qsizetype>(value, 0, chain.size());
    chain.insert(index, this);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        chain[i]->FTabOrder = static_cast<int>(i);
    }
    parent->UpdateTabChain();
}

namespace {

QList<TControl*> InTabOrder(const TControl* parent) {
    QList<TControl*> children = parent->Controls();
    // A stable sort keeps siblings with equal orders in their child order.
    std::stable_sort(children.begin(), children.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return children;
}

// Depth first, each container's children in their tab order: a container
// takes its place in the chain with everything inside it, even though it
// takes no focus itself.
void CollectTabStops(const TControl* parent, QList<QWidget*>& chain) {
    for (TControl* child : InTabOrder(parent)) {
        if ((child->focusPolicy() & Qt::TabFocus) != 0) {
            chain << child;
        }
        CollectTabStops(child, chain);
    }
}

} // namespace

void TControl::UpdateTabChain() {
    // Stored tab orders may have gaps or repeats: renumber them 0..n-1.
    const QList<TControl*> chain = InTabOrder(this);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        chain[i]->FTabOrder = static_cast<int>(i);
    }
    ApplyFocusChain();
}

void TControl::ApplyFocusChain() {
    // Qt links only focusable widgets, so the whole window's chain is laid
    // out again from the outermost control.
    TControl* top = this;
    while (TControl* parent = top->Parent()) {
        top = parent;
    }
    // Numbering the siblings has already been done by then; only the linking in Qt waits.
    if (top->IsLoading()) {
        return; // the outermost control's Loaded lays it out once
    }
    QList<QWidget*> chain;
    CollectTabStops(top, chain);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        // Linked pair by pair from the front, so each control is placed right after one that
        // already has its position.
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void TControl::SetTabStop(bool value) {
    FTabStop = value;
    // Must precede ApplyFocusChain, which picks the tab stops by their focus policy.
    ApplyFocusPolicy();
    if (!IsLoading()) {
        ApplyFocusChain();
    }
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
    // An empty tool tip makes Qt show none, while FHint is kept for when ShowHint is turned on
    // again.
    setToolTip(FShowHint ? FHint : QString());
}

void TControl::Invalidate() {
    update();
}

void TControl::Repaint() {
    repaint();
}

// Checks the control and all its ancestors, because one that is disabled or hidden blocks
// everything inside it. It reads the controls' own flags, not Qt's visibility, so a window not yet
// on screen does not prevent focus; parents that are not TControl are passed over.
bool TControl::CanFocus() const {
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
    // The parent's call places this control among its siblings, the next one numbers its own
    // children. While the outermost control is still loading, both only renumber.
    if (TControl* parent = Parent()) {
        parent->UpdateTabChain();
    }
    UpdateTabChain();
    Realign();
}

} // namespace morvane
