/*
 * Draws a caption and keeps the label fitted to it. Setters that change the text's measure go
 * through AdjustBounds, while those that only move or shorten the text just repaint. Painting and
 * TextRect share TextFlags and ShownText, so the reported rectangle follows what is drawn.
 */
#include "platform/controls/Label.h"

#include "platform/graphics/QtColor.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace morvane {

TLabel::TLabel(QObject* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAlignment(TAlignment value) {
    if (FAlignment != value) {
        FAlignment = value;
        update();
    }
}

void TLabel::SetAutoSize(bool value) {
    if (FAutoSize != value) {
        FAutoSize = value;
        // Does nothing when the option was just turned off: the label keeps its last fitted size.
        AdjustBounds();
    }
}

void TLabel::SetCaption(const QString& value) {
    if (FCaption != value) {
        FCaption = value;
        AdjustBounds();
        update();
    }
}

void TLabel::SetLayout(TTextLayout value) {
    if (FLayout != value) {
        FLayout = value;
        update();
    }
}

void TLabel::SetEllipsisPosition(TEllipsisPosition value) {
    if (FEllipsisPosition != value) {
        FEllipsisPosition = value;
        update();
    }
}

void TLabel::SetTransparent(bool value) {
    if (FTransparent != value) {
        FTransparent = value;
        update();
    }
}

void TLabel::SetWordWrap(bool value) {
    if (FWordWrap != value) {
        FWordWrap = value;
        AdjustBounds();
        update();
    }
}

void TLabel::Loaded() {
    TControl::Loaded();
    // Makes up for the fitting that AdjustBounds skips while the label is loading.
    AdjustBounds();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

int TLabel::TextFlags() const {
    int flags = 0;
    switch (FAlignment) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (FLayout) {
    case tlTop:
        flags |= Qt::AlignTop;
        break;
    case tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case tlBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (FWordWrap) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

QString TLabel::DrawnText() const {
    return Font().MapText(FCaption);
}

QString TLabel::ShownText() const {
    const QString text = DrawnText();
    // Wrapped text is never shortened, whatever the ellipsis setting.
    if (FEllipsisPosition == epNone || FWordWrap) {
        return text;
    }
    const QFontMetrics metrics(Font().ToQFont());
    // The cut depends on the current width, so the result can change with each resize. A path
    // loses its middle and keeps both ends; the other settings cut at the right.
    return metrics.elidedText(
        text, FEllipsisPosition == epPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight, width());
}

QRect TLabel::TextRect() const {
    const QFontMetrics metrics(Font().ToQFont());
    return metrics.boundingRect(rect(), TextFlags(), ShownText());
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || IsLoading() || Align() == alClient) {
        return;
    }
    const QFontMetrics metrics(Font().ToQFont());
    // Measures the full caption, not ShownText: text already shortened to the present width would
    // keep the label from growing.
    const QString text = DrawnText();
    int w = Width();
    int h = Height();
    if (FWordWrap) {
        // The width is given and the height practically unlimited, so only the width decides where
        // lines break.
        const QRect r = metrics.boundingRect(QRect(0, 0, std::max(1, w), 1 << 20),
                                             Qt::AlignLeft | Qt::TextWordWrap, text);
        // An empty caption still leaves the label one line high.
        h = std::max(r.height(), metrics.height());
    } else {
        w = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, text).width();
        h = metrics.height();
    }
    // Docking rules one side, so that side is kept: a left-docked 65 x 300 label whose text is 90
    // wide becomes 90 x 300.
    if (Align() == alLeft || Align() == alRight) {
        h = Height();
    } else if (Align() == alTop || Align() == alBottom) {
        w = Width();
    }
    if (w != Width() || h != Height()) {
        SetBounds(Left(), Top(), w, h);
    }
}

void TLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!FTransparent) {
        painter.fillRect(rect(), ToQColor(Color()));
    }
    painter.setFont(Font().ToQFont());
    // A disabled label ignores its font's colour and is drawn grey.
    painter.setPen(ToQColor(isEnabled() ? Font().Color() : clGrayText));
    painter.drawText(rect(), TextFlags(), ShownText());
}

} // namespace morvane
