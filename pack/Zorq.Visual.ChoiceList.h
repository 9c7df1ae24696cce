// CChoiceList: a heading over a column of one-line choices drawn in the
// pack's style. The chosen row is filled with the accent colour, the row
// under the mouse with a light tint of it. Rows are asked for only as they
// are drawn, so a list of tens of thousands costs what its visible rows cost;
// the rest are reached with the wheel, the slim scroll bar at the right (click
// or drag) or the keys. A tab stop: Up/Down/Page Up/Page Down/Home/End move
// the keyboard's row (outlined, with the pack's focus ring round the list when
// focused by a key), Enter or Space chooses it. A click chooses the row under
// it. Either raises OnChoose; the owner decides whether the chosen row moves.
#pragma once

#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.FocusRing.h"
#include "platform/controls/Controls.h"

#include <QString>
#include <functional>

class QWheelEvent;

namespace morvane {

class CChoiceList : public CKeyFocusControl {
    Q_OBJECT
public:
    // The height of one row and of the heading, in pixels.
    static constexpr int kRowHeight = 18;
    // The height that shows the heading and `rows` rows.
    static constexpr int HeightFor(int rows) { return kRowHeight * (rows + 1) + 2; }

    // 200 x HeightFor(4), empty, following the adjusted accent.
    explicit CChoiceList(QObject* AOwner = nullptr);

    CAccentColor UseAccentColor() const { return FAccent; }
    void SetUseAccentColor(CAccentColor value);

    // The heading's text, and its tooltip (none when empty).
    void SetHeading(const QString& heading, const QString& hint = {});
    const QString& Heading() const { return FHeading; }
    const QString& HeadingHint() const { return FHeadingHint; }

    // Replaces the rows: `count` of them, row i's text (one line) and hint
    // asked for when drawn or pointed at. None is chosen, the first is the
    // keyboard's, and the list is scrolled to its top.
    void SetRows(int count, std::function<QString(int)> text,
                 std::function<QString(int)> hint = {});
    int RowCount() const { return FCount; }
    QString RowText(int row) const;

    // The chosen row, -1 for none; other values are limited to the rows.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    // The keyboard's row; moving it scrolls it into view.
    int FocusRow() const { return FFocusRow; }
    void SetFocusRow(int row);

    // The first row in view, how many fit, and scrolling (limited so the
    // last row ends the view).
    int TopRow() const { return FTopRow; }
    int VisibleRows() const;
    void SetTopRow(int row);
    void ScrollIntoView(int row);

    // Where row i is drawn while in view (empty otherwise); the row at a point, or -1.
    QRect RowRect(int row) const;
    int RowAtPos(QPoint pos) const;
    // The scroll bar's track (empty while every row fits).
    QRect TrackRect() const;
    int HotRow() const { return FHotRow; }

    // Raised when a click or Enter/Space chose a row (also the one chosen already).
    std::function<void(CChoiceList* Sender, int Row)> OnChoose;

protected:
    void PaintControl() override;
    bool DrawsAtDeviceScale() const override { return true; }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    void KeyDown(quint16& Key, TShiftState Shift) override;
    bool WantsKey(quint16 Key) const override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void Resized() override;

private:
    TColor AccentColor() const;
    int LastTopRow() const;
    // The scroll bar's thumb length on a track `span` pixels long.
    int ThumbLength(int span) const;
    // Scrolls so the thumb's middle follows `y` on the track.
    void ScrollToTrack(int y);
    void Choose(int row);

    CAccentColor FAccent = CAccentColor::AccentAdjust;
    QString FHeading;
    QString FHeadingHint;
    int FCount = 0;
    std::function<QString(int)> FText;
    std::function<QString(int)> FHint;
    int FItemIndex = -1;
    int FFocusRow = 0;
    int FTopRow = 0;
    int FHotRow = -1;
    bool FDraggingThumb = false;
    int FWheelRest = 0; // a wheel's turn short of one row
};

} // namespace morvane
