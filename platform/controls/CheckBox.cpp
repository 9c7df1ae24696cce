/*
 * Keeps a caption, a checked state and a layout, and paints them with the desktop style. BoxRect
 * is the base of the geometry: CaptionRect derives from it, and both painting and height fitting
 * use CaptionRect with the same CaptionFlags, so the measured text is the text drawn. Changes of
 * caption, wrapping, font or size, and the end of loading, all lead to FitCaptionHeight. A click
 * or the space bar reaches SetChecked, which is where the click event is raised.
 */
#include "platform/controls/CheckBox.h"

#include "platform/graphics/QtColor.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>

namespace morvane {

namespace {
// Space between the box and its caption.
constexpr int kCaptionGap = 5;
} // namespace

TCheckBox::TCheckBox(QObject* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetAlignment(TAlignment value) {
    if (FAlignment != value) {
        FAlignment = value;
        update();
    }
}

void TCheckBox::SetCaption(const QString& value) {
    if (FCaption != value) {
        FCaption = value;
        FitCaptionHeight();
        update();
    }
}

void TCheckBox::SetWordWrap(bool value) {
    if (FWordWrap != value) {
        FWordWrap = value;
        FitCaptionHeight();
        update();
    }
}

void TCheckBox::Loaded() {
    // The base must run first: the fit below does nothing while IsLoading still holds.
    TControl::Loaded();
    FitCaptionHeight();
}

void TCheckBox::FontChanged() {
    TControl::FontChanged();
    FitCaptionHeight();
}

void TCheckBox::Resized() {
    TControl::Resized();
    FitCaptionHeight();
}

// Grows the control to the wrapped caption's height. Should SetBounds lead back here through
// Resized, the height already suffices and nothing more happens, since the caption's width does
// not depend on the height.
void TCheckBox::FitCaptionHeight() {
    if (!FWordWrap || IsLoading() || FCaption.isEmpty()) {
        return;
    }
    const QRect caption = CaptionRect();
    const QFontMetrics metrics(Font().ToQFont());
    const int needed =
        metrics
            .boundingRect(QRect(0, 0, std::max(1, caption.width()), 1 << 20),
                          CaptionFlags() & ~Qt::AlignVCenter, Font().MapText(FCaption))
            .height();
    if (needed > Height()) {
        SetBounds(Left(), Top(), Width(), needed);
    }
}

void TCheckBox::SetChecked(bool value) {
    if (FChecked == value) {
        return;
    }
    FChecked = value;
    update();
    if (!IsLoading()) {
        // Calls the base's Click, not the override, which would toggle the box again and recurse
        // without end. FChecked is already set, so a handler sees the new state.
        TControl::Click();
    }
}

void TCheckBox::Click() {
    SetChecked(!FChecked);
}

void TCheckBox::KeyPress(QChar& Key) {
    TControl::KeyPress(Key);
    // Tested after the base call, which gets Key by reference and may have changed it.
    if (Key == QLatin1Char(' ')) {
        Click();
        Key = QChar();
    }
}

void TCheckBox::DoEnter() {
    TControl::DoEnter();
    update();
}

void TCheckBox::DoExit() {
    TControl::DoExit();
    update();
}

QRect TCheckBox::BoxRect() const {
    const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int top = (height() - size) / 2;
    // With a 13-pixel box in a control of 97 x 17, the top is (17 - 13) / 2 = 2 and the left edge
    // is 84 for taLeftJustify, otherwise 0.
    const int left = FAlignment == taLeftJustify ? width() - size : 0;
    return QRect(left, top, size, size);
}

QRect TCheckBox::CaptionRect() const {
    const QRect box = BoxRect();
    if (FAlignment == taLeftJustify) {
        return QRect(0, 0, std::max(0, box.left() - kCaptionGap), height());
    }
    // QRect::right() is the last pixel inside the box, hence the + 1: a 13-pixel box at 0 gives 12
    // + 1 + 5 = 18.
    const int left = box.right() + 1 + kCaptionGap;
    return QRect(left, 0, std::max(0, width() - left), height());
}

int TCheckBox::CaptionFlags() const {
    int flags = Qt::AlignVCenter | Qt::AlignLeft;
    if (FWordWrap) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

void TCheckBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());

    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = BoxRect();
    // The style would otherwise draw the box as focused; focus is shown by the frame around the
    // caption below.
    option.state &= ~QStyle::State_HasFocus;
    option.state |= FChecked ? QStyle::State_On : QStyle::State_Off;
    if (isEnabled()) {
        option.state |= QStyle::State_Enabled;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);

    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(isEnabled() ? Font().Color() : clGrayText));
    const QRect caption = CaptionRect();
    painter.drawText(caption, CaptionFlags(), Font().MapText(FCaption));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = painter.boundingRect(caption, CaptionFlags(), Font().MapText(FCaption))
                         .adjusted(-1, 0, 1, 0) &
                     rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace morvane
