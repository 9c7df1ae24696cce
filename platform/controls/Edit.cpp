/*
 * Shows a one-line text field as a self-drawn rounded box around a child QLineEdit. The child
 * holds the text, hint and focus, so the text accessors go straight to it, while PaintControl
 * draws the background, border and focus underline beneath it. Size, font and enabled changes run
 * the inherited hook first and are then passed to the child. An event filter on the child repaints
 * the box when focus moves.
 */
#include "platform/controls/Edit.h"

#include "platform/graphics/QtColor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace morvane {

namespace {
constexpr int kRadius = 4;
constexpr int kPadding = 8;
constexpr int kUnderline = 2;
} // namespace

TEdit::TEdit(QObject* AOwner)
    : TCustomControl(AOwner), FEditor(new QLineEdit(this)), FBorderColor(RGB(204, 204, 204)),
      FFocusColor(RGB(0, 120, 215)) {
    // Cleared explicitly because SetColor drops ParentColor only for a different value, and
    // clWindow is already the default.
    SetParentColor(false);
    SetColor(clWindow);
    FEditor->setFrame(false);
    FEditor->installEventFilter(this);
    // The box draws the field; the typing line only its text.
    FEditor->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = FEditor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, ToQColor(clWindowText));
    palette.setColor(QPalette::PlaceholderText, ToQColor(clGrayText));
    FEditor->setPalette(palette);
    setFocusProxy(FEditor);
    // textChanged also fires for SetText and clear(), so OnChange is not limited to typing.
    connect(FEditor, &QLineEdit::textChanged, this, [this] {
        if (FOnChange) {
            FOnChange(this);
        }
    });
    SetTabStop(true);
    SetBounds(0, 0, 121, 31);
    FEditor->setFont(Font().ToQFont());
}

// Without a tab stop the editor can still be focused by a click.
void TEdit::SetTabStop(bool value) {
    TCustomControl::SetTabStop(value);
    FEditor->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

QString TEdit::Text() const {
    return FEditor->text();
}

void TEdit::SetText(const QString& value) {
    FEditor->setText(value);
}

QString TEdit::TextHint() const {
    return FEditor->placeholderText();
}

void TEdit::SetTextHint(const QString& value) {
    FEditor->setPlaceholderText(value);
}

void TEdit::SetBorderColor(TColor value) {
    if (FBorderColor != value) {
        FBorderColor = value;
        Invalidate();
    }
}

void TEdit::SetFocusColor(TColor value) {
    if (FFocusColor != value) {
        FFocusColor = value;
        Invalidate();
    }
}

bool TEdit::Editing() const {
    return FEditor->hasFocus();
}

// Centres the editor vertically: in a 121 x 31 box, a 21-pixel-high editor goes to y = 5 with
// width 105. Boxes narrower than 16 pixels give it width 0.
void TEdit::PlaceEditor() {
    const int h = std::min(height(), FEditor->sizeHint().height());
    FEditor->setGeometry(kPadding, (height() - h) / 2, std::max(0, width() - 2 * kPadding), h);
}

void TEdit::Resized() {
    TCustomControl::Resized();
    PlaceEditor();
}

void TEdit::FontChanged() {
    TCustomControl::FontChanged();
    FEditor->setFont(Font().ToQFont());
    PlaceEditor();
}

void TEdit::EnabledChanged() {
    TCustomControl::EnabledChanged();
    FEditor->setEnabled(Enabled());
}

void TEdit::PaintControl() {
    QImage& frame = *Canvas()->Handle();
    // Outside the rounded corners the parent's colour shows.
    const TControl* parent = Parent();
    frame.fill(ToQColor(parent != nullptr ? parent->Color() : clBtnFace));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, keeping the straight edges sharp
    // and inside the frame.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool editing = Editing();
    painter.setPen(QPen(ToQColor(editing ? FFocusColor : FBorderColor), 1));
    painter.setBrush(ToQColor(Enabled() ? Color() : clBtnFace));
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (editing) {
        // The pack's underline: the focus colour along the bottom edge.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.setClipPath(clip);
        // At height 31 this fills rows 29 and 30, with the clip rounding the ends.
        painter.fillRect(QRect(0, height() - kUnderline, width(), kUnderline),
                         ToQColor(FFocusColor));
    }
    painter.end();
    Canvas()->Changed();
}

bool TEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEditor) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Qt moves the focus before sending these events, so Editing() already gives the new
            // state.
            Paint();
            break;
        case QEvent::KeyPress:
            // Escape is consumed only when there is text to clear; otherwise it goes on to the
            // editor.
            if (FEscapeClears && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                !FEditor->text().isEmpty()) {
                FEditor->clear();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

} // namespace morvane
