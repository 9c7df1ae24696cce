/*
 * Draws the two halves and uses the edge between them to decide what a press means. FDetails is
 * the single state: SetDetailsChosen changes it and asks for a repaint, and paintEvent takes the
 * fill and glyph colours from it. A press goes through the same setter and then runs FOnChoose.
 */
#include "app/ViewSwitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace morvane {

namespace {

// The header buttons' text colour (a blue), and white on it.
const QColor kAccent(0x1a, 0x82, 0xd7);
constexpr int kHalfWidth = 34;
constexpr int kHalfHeight = 26;

} // namespace

TViewSwitch::TViewSwitch(QObject* AOwner) : TControl(AOwner) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Tiles (Ctrl+1) or details (Ctrl+2)"));
}

void TViewSwitch::SetDetailsChosen(bool details) {
    if (FDetails != details) {
        FDetails = details;
        update();
    }
}

// In a control 100 wide and 40 high this is x 16, y 7, 34 by 26; the other half then begins at x
// 50, the middle.
QRect TViewSwitch::TilesHalf() const {
    return {width() / 2 - kHalfWidth, (height() - kHalfHeight) / 2, kHalfWidth, kHalfHeight};
}

QRect TViewSwitch::DetailsHalf() const {
    return TilesHalf().translated(kHalfWidth, 0);
}

void TViewSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in, so that at a pixel ratio of 1 the straight edges of the 1-wide pen cover
    // whole pixels.
    const QRectF outline = QRectF(TilesHalf().united(DetailsHalf())).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(outline, 4, 4);
    // The chosen half filled, clipped to the rounded outline.
    p.save();
    p.setClipPath(frame);
    p.fillRect(FDetails ? DetailsHalf() : TilesHalf(), kAccent);
    p.restore();
    p.setPen(QPen(kAccent, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    p.drawLine(QPointF(DetailsHalf().left(), outline.top()),
               QPointF(DetailsHalf().left(), outline.bottom()));

    p.setPen(Qt::NoPen);
    // Tiles: four squares.
    p.setBrush(FDetails ? kAccent : Qt::white);
    const QPointF t = QRectF(TilesHalf()).center();
    // Squares 5 wide at -6 and 1 cover -6 to -1 and 1 to 6: centred, with a gap of 2.
    for (const auto& [dx, dy] : {std::pair{-6.0, -6.0}, {1.0, -6.0}, {-6.0, 1.0}, {1.0, 1.0}}) {
        p.drawRoundedRect(QRectF(t.x() + dx, t.y() + dy, 5, 5), 1, 1);
    }
    // Details: three rows, each a dot and a line.
    p.setBrush(FDetails ? Qt::white : kAccent);
    const QPointF d = QRectF(DetailsHalf()).center();
    for (const double dy : {-5.5, -1.0, 3.5}) {
        p.drawRect(QRectF(d.x() - 7, d.y() + dy, 2.5, 2));
        p.drawRect(QRectF(d.x() - 3, d.y() + dy, 10, 2));
    }
}

void TViewSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Only the dividing edge counts, so a press beside or above the drawn halves chooses too.
    const bool details = at.x() >= DetailsHalf().left();
    if (details != FDetails) {
        SetDetailsChosen(details);
        if (FOnChoose) {
            FOnChoose(details);
        }
    }
}

} // namespace morvane
