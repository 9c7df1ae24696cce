/*
 * Drives a check box through mouse, keyboard and code, then inspects its state, its click events
 * and its rendered pixels. The fixture places the box on a host panel and records the state seen
 * inside each click event. Layout is judged by the area of pixels that differ from the panel
 * colour, which avoids comparing exact glyphs.
 */
#include "platform/controls/CheckBox.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

constexpr QRgb kPanel = 0xFFEBEBEB;

struct CheckBoxFixture : ::testing::Test {
    Host host;
    TCheckBox* box = new TCheckBox(host.form.get());
    int clicks = 0;
    std::vector<bool> statesSeen;

    void SetUp() override {
        box->SetParent(host.panel);
        box->SetBounds(20, 20, 81, 17);
        box->SetCaption(QStringLiteral("Stretch"));
        box->SetOnClick([this](QObject* sender) {
            EXPECT_EQ(sender, box);
            ++clicks;
            // Reading the state inside the handler shows that it has changed before the event is
            // raised.
            statesSeen.push_back(box->Checked());
        });
    }
};

TEST_F(CheckBoxFixture, ClickTogglesAndRaisesOnClickWithTheNewState) {
    ClickAt(box, QPoint(5, 8));
    ClickAt(box, QPoint(5, 8));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
}

TEST_F(CheckBoxFixture, SettingCheckedInCodeRaisesOnClickOnlyOnAChange) {
    box->SetChecked(true);
    // The second call changes nothing, so the count stays at 1.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxFixture, CheckedWhileLoadingRaisesNothing) {
    // Between BeginLoading and Loaded the state is stored without an event, and Loaded does not
    // make up for it.
    box->BeginLoading();
    box->SetChecked(true);
    box->Loaded();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxFixture, SpaceTogglesTheFocusedBox) {
    box->SetFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBoxFixture, LeftJustifiedCaptionSitsLeftOfTheBox) {
    const auto captionInk = [&] {
        const QImage image = Pixels(host.panel).copy(box->geometry());
        // InkBounds measures within the cropped caption, so its result is moved back into the
        // coordinates of the box for comparison with BoxRect.
        return InkBounds(image.copy(box->CaptionRect()), kPanel)
            .translated(box->CaptionRect().topLeft());
    };
    EXPECT_EQ(box->BoxRect().left(), 0);
    EXPECT_GT(captionInk().left(), box->BoxRect().right());

    box->SetAlignment(taLeftJustify);
    // QRect::right() is the last pixel inside the rectangle, 80 for a width of 81.
    EXPECT_EQ(box->BoxRect().right(), box->Width() - 1);
    const QRect ink = captionInk();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), box->BoxRect().left());
    EXPECT_LE(ink.left(), 2);
}

TEST_F(CheckBoxFixture, CheckedAndUncheckedBoxesLookDifferent) {
    // BoxRect is relative to the control, while the picture is taken of the panel.
    const QRect boxOnPanel = box->BoxRect().translated(box->pos());
    const QImage off = Pixels(host.panel).copy(boxOnPanel);
    box->SetChecked(true);
    EXPECT_NE(Pixels(host.panel).copy(boxOnPanel), off);
}

TEST_F(CheckBoxFixture, WordWrapSpreadsALongCaptionOverLines) {
    box->SetBounds(20, 20, 177, 41);
    box->SetCaption(QStringLiteral("Load small exe icons (needs reload)"));
    const auto inkHeight = [&] {
        const QRect caption = box->CaptionRect();
        return InkBounds(Pixels(host.panel).copy(box->geometry()).copy(caption), kPanel).height();
    };
    const int oneLine = inkHeight();
    box->SetWordWrap(true);
    // The margin of half a line rules out small differences in glyph height: 10 px of ink must
    // grow beyond 15.
    EXPECT_GT(inkHeight(), oneLine + oneLine / 2);
}

TEST_F(CheckBoxFixture, AWrappedCaptionTallerThanTheBoxMakesItTaller) {
    box->SetBounds(20, 20, 120, 20);
    box->SetCaption(QStringLiteral("Load small exe icons (needs reload)"));
    EXPECT_EQ(box->Height(), 20) << "without word wrap the bounds stay";
    box->SetWordWrap(true);
    const int lineHeight = QFontMetrics(box->Font().ToQFont()).height();
    // At 120 px wide the caption needs at least three lines, which exceed the 20 px given.
    EXPECT_GE(box->Height(), 3 * lineHeight);
    EXPECT_EQ(box->Width(), 120);
    box->SetCaption(QStringLiteral("Short"));
    EXPECT_GE(box->Height(), 3 * lineHeight) << "never shorter";
}

} // namespace
} // namespace morvane::test
