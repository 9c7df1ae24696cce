/*
 * Checks a label's size, text placement and colours by comparing them with font metrics and with
 * pixels grabbed from the panel. Each test gets its label from one helper, changes a property or
 * two, and looks at the new bounds or at a fresh picture of the panel. Because the fonts present
 * decide exact sizes, many checks use ratios and tolerances. The last group covers shortening a
 * caption that is too long for its label.
 */
#include "platform/controls/Label.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

constexpr QRgb kPanel = 0xFFEBEBEB;

// The 65 by 17 bounds are just a start. Automatic sizing is on until a test turns it off, so the
// caption, set after the font, decides the final size.
TLabel* AddLabel(Host& host, const QString& caption) {
    auto* label = new TLabel(host.form.get());
    label->SetParent(host.panel);
    label->SetBounds(10, 10, 65, 17);
    label->Font().SetName(QStringLiteral("Tahoma"));
    label->Font().SetHeight(-16);
    label->SetCaption(caption);
    return label;
}

TEST(LabelTest, AutoSizeFitsTheCaptionAndFollowsItsChanges) {
    Host host;
    TLabel* label = AddLabel(host, QStringLiteral("File Name: "));
    const QFontMetrics metrics(label->Font().ToQFont());
    EXPECT_EQ(label->Height(), metrics.height());
    const int shortWidth = label->Width();
    EXPECT_GT(shortWidth, 40);

    label->SetCaption(QStringLiteral("File Name: C:\\Windows\\system32\\shell32.dll"));
    // The expected growth is relative to the first width, which keeps the check independent of the
    // font in use.
    EXPECT_GT(label->Width(), 2 * shortWidth);
    EXPECT_EQ(label->Left(), 10);

    label->SetAutoSize(false);
    label->SetCaption(QStringLiteral("x"));
    // The caption "x" would need far less room, so a width that is still large shows that no
    // resizing took place.
    EXPECT_GT(label->Width(), 2 * shortWidth) << "without AutoSize the bounds stay";
}

TEST(LabelTest, LeftDockedAutoSizeChangesOnlyTheWidth) {
    Host host;
    TLabel* label = AddLabel(host, QString());
    label->SetAlign(alLeft);
    // Taken after docking, since the dock rather than the text now sets the height.
    const int dockedHeight = label->Height();
    label->SetCaption(QStringLiteral("Morvane"));
    EXPECT_EQ(label->Height(), dockedHeight);
    // The measuring rectangle is far larger than the word, so it does not limit the width that
    // comes back.
    EXPECT_EQ(label->Width(), QFontMetrics(label->Font().ToQFont())
                                  .boundingRect(QRect(0, 0, 1000, 1000), 0, "Morvane")
                                  .width());
}

TEST(LabelTest, CentredLayoutPlacesTheTextInTheMiddleRows) {
    Host host;
    TLabel* label = AddLabel(host, QStringLiteral("Morvane"));
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 120, 60);
    // Renders the panel anew on each call and cuts out the label, so rows count from the label's
    // own top.
    const auto inkRows = [&] {
        return InkBounds(Pixels(host.panel).copy(label->geometry()), kPanel);
    };
    const QRect top = inkRows();
    label->SetLayout(tlCenter);
    const QRect centred = inkRows();
    ASSERT_FALSE(centred.isEmpty());
    EXPECT_LT(top.top(), 8);
    const int above = centred.top();
    // The label is 60 high, so 59 is its last row and this counts the empty rows under the ink.
    // The letters need not sit in the exact middle of the font's line, hence the tolerance of 6.
    const int below = 59 - centred.bottom();
    EXPECT_LE(std::abs(above - below), 6) << above << " above, " << below << " below";
}

TEST(LabelTest, WordWrapBreaksTheCaptionIntoLinesWithinTheWidth) {
    Host host;
    TLabel* label = AddLabel(host, QStringLiteral("Load small exe icons (needs reload)"));
    // Measured before wrapping is switched on, as the yardstick for the two checks further down.
    const int oneLine = label->Height();
    label->SetWordWrap(true);
    label->SetBounds(10, 10, 120, 17);
    // By now wrapping is on and the width is 120, so this longer caption has to grow downwards and
    // leave the width alone.
    label->SetCaption(label->Caption() + QStringLiteral(" "));
    EXPECT_GE(label->Height(), 2 * oneLine);
    EXPECT_EQ(label->Width(), 120);
    const QRect ink = InkBounds(Pixels(host.panel).copy(label->geometry()), kPanel);
    EXPECT_LT(ink.right(), 120);
    EXPECT_GT(ink.height(), oneLine);
}

TEST(LabelTest, HintShowsAsTooltipOnlyWithShowHint) {
    Host host;
    TLabel* label = AddLabel(host, QStringLiteral("File Name: "));
    label->SetHint(QStringLiteral("C:\\Windows\\system32\\shell32.dll"));
    EXPECT_TRUE(label->toolTip().isEmpty());
    // The hint was stored earlier; switching this on publishes it without setting it again.
    label->SetShowHint(true);
    EXPECT_EQ(label->toolTip(), QStringLiteral("C:\\Windows\\system32\\shell32.dll"));
}

// One label holds the Segoe code point and the other the already mapped text. With equal fonts,
// both must paint the same picture.
TEST(LabelTest, IconFontCaptionDrawsTheStandInGlyph) {
    Host host;
    TLabel* icon = AddLabel(host, QString(QChar(0xE8B9)));
    icon->Font().SetName(QStringLiteral("Segoe Fluent Icons"));
    icon->Font().SetHeight(-27);
    TLabel* direct = AddLabel(host, icon->Font().MapText(icon->Caption()));
    direct->Font().Assign(icon->Font());
    // Moved aside so that the two labels do not paint over each other.
    direct->SetLeft(100);
    const QImage screen = Pixels(host.panel);
    const QImage a = screen.copy(icon->geometry());
    const QImage b = screen.copy(direct->geometry());
    // Without this check two blank labels would pass as equal.
    EXPECT_GT(InkIn(a, a.rect(), kPanel), 50);
    EXPECT_EQ(a, b) << "the Segoe code point is drawn as its mapped glyph";
}

TEST(LabelTest, OpaqueLabelFillsItsColourTransparentOneShowsTheParent) {
    Host host;
    TLabel* label = AddLabel(host, QString());
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 20, 20);
    EXPECT_EQ(Pixels(host.panel).pixel(5, 5), kPanel);
    label->SetTransparent(false);
    label->SetColor(clRed);
    // clRed keeps red in its low byte (0x0000FF), while a screen pixel is ARGB, so the expected
    // value is 0xFFFF0000.
    EXPECT_EQ(Pixels(host.panel).pixel(5, 5), 0xFFFF0000u);
}

// The two flags tell which end of the long path must still be readable after shortening.
struct EllipsisCase {
    const char* name;
    TEllipsisPosition position;
    bool keepsStart;
    bool keepsEnd;
};

class LabelEllipsis : public ::testing::TestWithParam<EllipsisCase> {};

TEST_P(LabelEllipsis, ShortensATooLongCaptionWhereItSays) {
    Host host;
    const QString path = QStringLiteral("/home/user/.local/share/wineprefixes/office/drive_c/"
                                        "windows/system32");
    TLabel* label = AddLabel(host, path);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 150, 20);
    label->SetEllipsisPosition(GetParam().position);
    const QString shown = label->VisibleText();
    EXPECT_EQ(label->Caption(), path) << "the caption itself is kept";
    // Without an ellipsis the full path is returned although it is wider than the label, so the
    // shortening checks below do not apply.
    if (GetParam().position == epNone) {
        EXPECT_EQ(shown, path);
        return;
    }
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(label->Font().ToQFont()).horizontalAdvance(shown), 150);
    EXPECT_EQ(shown.startsWith(QStringLiteral("/home")), GetParam().keepsStart);
    EXPECT_EQ(shown.endsWith(QStringLiteral("32")), GetParam().keepsEnd);
    // The width is the sole change, so the visible text must follow the current bounds.
    label->SetBounds(0, 0, 2000, 20);
    EXPECT_EQ(label->VisibleText(), path) << "a caption that fits is drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelEllipsis,
                         ::testing::Values(EllipsisCase{"None", epNone, true, true},
                                           EllipsisCase{"Path", epPathEllipsis, true, true},
                                           EllipsisCase{"End", epEndEllipsis, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
