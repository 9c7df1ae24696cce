// Renders the main window's buttons, their states, every preset, the built-in
// icons and the image layouts into one contact sheet and compares it with the
// reference picture tests/pack/reference/button-contact-sheet.png, allowing
// the small differences another machine's font rendering makes. On a mismatch
// the sheet and a diff are written to the test's working directory.
//
// The test draws with only the fonts CI installs visible (TestFonts.h); after
// a deliberate change, copy button-contact-sheet-actual.png over the reference.
#include "ButtonFixtures.h"
#include "QtTestApplication.h"
#include "ReferenceImages.h"
#include "pack/Zorq.Visual.Button.h"

#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::ButtonHost;

constexpr int kCellWidth = 170;
constexpr int kCellHeight = 124;
constexpr int kColumns = 5;
constexpr int kMargin = 14;

class ContactSheet {
public:
    explicit ContactSheet(int rows)
        : image_(kMargin * 2 + kColumns * kCellWidth, kMargin * 2 + rows * kCellHeight,
                 QImage::Format_RGB32) {
        image_.fill(QColor(0xEB, 0xEB, 0xEB));
    }

    // Places the button's current frame in the next cell, a label below it.
    void Add(CButton* button, const QString& label) {
        const int col = next_ % kColumns;
        const int row = next_ / kColumns;
        ++next_;
        const int x = kMargin + col * kCellWidth;
        const int y = kMargin + row * kCellHeight;
        QPainter p(&image_);
        p.drawImage(x + (kCellWidth - 10 - button->Width()) / 2, y + 4, button->Frame());
        p.setPen(QColor(60, 60, 60));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        p.setFont(font);
        p.drawText(QRect(x, y + 8 + button->Height(), kCellWidth - 10, 16), Qt::AlignCenter, label);
    }

    // Starts a new row.
    void NewRow() {
        if (next_ % kColumns != 0) {
            next_ += kColumns - next_ % kColumns;
        }
    }

    const QImage& Image() const { return image_; }

private:
    QImage image_;
    int next_ = 0;
};

// Shows a state as it looks when its fade has finished.
void ShowState(CButton* b, CButtonState state) {
    b->SetState(state);
    b->SetFadeStep(b->Animations()->FadeSteps());
    b->Paint();
}

// Channels of a pixel may differ this much where fonts render differently.
constexpr int kFontTolerance = 24;

TEST(ButtonContactSheet, RendersEveryConfiguration) {
    // The same accent on every machine.
    test::FixedAccent accent;
    ButtonHost host(0xEBEBEB, 600, 300);
    ContactSheet sheet(11);

    // The main window: header buttons on the window colour, Save buttons on
    // the light grey details panel.
    for (const test::MainWindowButton& config : test::kMainWindowButtons) {
        CButton* b = host.AddMainWindowButton(config);
        ASSERT_NE(b, nullptr);
        b->Paint();
        sheet.Add(b, QStringLiteral("%1 (%2)").arg(QLatin1String(config.Text),
                                                   config.Enabled ? QStringLiteral("main")
                                                                  : QStringLiteral("disabled")));
    }
    sheet.NewRow();
    {
        CButton* reload = host.AddMainWindowButton(test::kMainWindowButtons[1]);
        CButton* settings = host.AddMainWindowButton(test::kMainWindowButtons[0]);
        CButton* save = host.AddMainWindowButton(test::kMainWindowButtons[2]);
        save->SetEnabled(true);
        for (CButtonState s : {mbsEnter, mbsDown}) {
            ShowState(reload, s);
            sheet.Add(reload, QStringLiteral("Reload %1").arg(s == mbsEnter ? "hover" : "pressed"));
        }
        for (CButtonState s : {mbsEnter, mbsDown}) {
            ShowState(settings, s);
            sheet.Add(settings,
                      QStringLiteral("Settings %1").arg(s == mbsEnter ? "hover" : "pressed"));
        }
        save->Paint();
        sheet.Add(save, QStringLiteral("Save PNG enabled"));
    }
    sheet.NewRow();

    // Every preset, in the preset colour (no accent).
    const QMetaEnum kinds = QMetaEnum::fromType<CButtonPreset>();
    for (int i = 0; i < kinds.keyCount(); ++i) {
        CButton* b = host.AddButton(10, 10, 150, 44);
        b->SetUseAccentColor(CAccentColor::None);
        // Without the kind prefix; the longest name is cut to fit.
        b->SetText(QString::fromLatin1(kinds.key(i))
                       .mid(4)
                       .replace(QLatin1String("ApplyColor"), QLatin1String("Apply")));
        b->SetButtonIcon(cicSegoeFluent);
        b->Preset()->SetKind(static_cast<CButtonPreset>(kinds.value(i)));
        b->Paint();
        sheet.Add(b, QString::fromLatin1(kinds.key(i)));
    }
    sheet.NewRow();

    // The built-in icons.
    const QMetaEnum icons = QMetaEnum::fromType<CButtonIcon>();
    for (int i = cicYes; i < icons.keyCount(); ++i) {
        CButton* b = host.AddButton(10, 10, 130, 36);
        b->SetButtonIcon(static_cast<CButtonIcon>(icons.value(i)));
        b->SetText(QString::fromLatin1(icons.key(i)).mid(3));
        b->Paint();
        sheet.Add(b, QString::fromLatin1(icons.key(i)));
    }
    sheet.NewRow();

    // Layouts and alignments, a sub-text and a glyph without caption.
    const struct {
        CPosition Layout;
        TAlignment Align;
        const char* Label;
    } layouts[] = {{cpTop, taCenter, "cpTop"},
                   {cpBottom, taCenter, "cpBottom"},
                   {cpRight, taCenter, "cpRight"},
                   {cpLeft, taLeftJustify, "cpLeft left"},
                   {cpLeft, taRightJustify, "cpLeft right"}};
    for (const auto& l : layouts) {
        // Above or below the caption the glyph box is 1.5 captions high.
        CButton* b =
            host.AddButton(10, 10, 150, l.Layout == cpTop || l.Layout == cpBottom ? 90 : 40);
        b->SetButtonIcon(cicSegoeFluent);
        b->SetBImageLayout(l.Layout);
        b->SetAllignment(l.Align);
        b->SetText(QStringLiteral("Layout"));
        b->Paint();
        sheet.Add(b, QString::fromLatin1(l.Label));
    }
    {
        CButton* b = host.AddButton(10, 10, 150, 60);
        b->SetSubTextEnabled(true);
        b->Paint();
        sheet.Add(b, QStringLiteral("sub-text"));
        CButton* g = host.AddButton(10, 10, 60, 40);
        g->SetButtonIcon(cicSegoeFluent);
        g->SetShowCaption(false);
        sheet.Add(g, QStringLiteral("glyph only"));
        CButton* grad = host.AddButton(10, 10, 150, 40);
        grad->GradientOptions()->SetEnabled(true);
        grad->SetText(QStringLiteral("Gradient"));
        sheet.Add(grad, QStringLiteral("gradient"));
        CButton* flat = host.AddButton(10, 10, 150, 40);
        flat->SetFlatButton(true);
        flat->SetButtonIcon(cicSegoeFluent);
        flat->SetText(QStringLiteral("Flat"));
        sheet.Add(flat, QStringLiteral("flat"));
        CButton* square = host.AddButton(10, 10, 150, 40);
        square->UnderLine()->SetUnderLineRound(false);
        square->SetText(QStringLiteral("Square line"));
        sheet.Add(square, QStringLiteral("square underline"));
    }

    EXPECT_TRUE(test::MatchesReference(sheet.Image(), QStringLiteral("button-contact-sheet.png"),
                                       kFontTolerance));
}

} // namespace
} // namespace morvane
