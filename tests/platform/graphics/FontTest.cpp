#include "platform/graphics/Font.h"

#include "QtTestApplication.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/VisualStyle.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(FontTest, DefaultFont) {
    const TFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("Tahoma"));
    // Height and size describe the same thing: 8 points at 96 dpi are 8 * 96 / 72 = 10.67, rounded
    // to 11 and stored as a negative height.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_TRUE(font.Style().IsEmpty());
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
}

// Size is the negated height times 72 / 96, rounded: -21 gives 15.75, read as 16, and -27 gives
// 20.25, read as 20. The second loop goes the other way and reads the size back, so rounding twice
// must not shift it: size 2 becomes -3 and reads as 2.25, again 2.
TEST(FontTest, SizeAndHeightConvertAt96Dpi) {
    struct Case {
        int height;
        int size;
    };
    // Heights of the main window's fonts and the sizes they read back as.
    for (const Case c : {Case{-16, 12}, Case{-21, 16}, Case{-27, 20}, Case{-13, 10}, Case{-24, 18},
                         Case{-11, 8}, Case{-1, 1}, Case{0, 0}}) {
        TFont font;
        font.SetHeight(c.height);
        EXPECT_EQ(font.Size(), c.size) << c.height;
    }
    for (const Case c : {Case{-16, 12}, Case{-11, 8}, Case{-13, 10}, Case{-1, 1}, Case{-3, 2}}) {
        TFont font;
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.size;
        EXPECT_EQ(font.Size(), c.size) << c.size;
    }
}

TEST(FontTest, MulDivRoundsHalvesAwayFromZero) {
    // 1.5 becomes 2 and -1.5 becomes -2, so a height and its negative round to the same distance
    // from zero. 5 * 72 / 96 is 3.75, hence 4, and a zero divisor returns -1 instead of dividing.
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 72, 96), 4);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(FontTest, ChangesRaiseOnChangeOnlyWhenSomethingChanges) {
    TFont font;
    int changes = 0;
    font.OnChange = [&changes](TFont&) { ++changes; };
    font.SetName(QStringLiteral("Segoe UI"));
    // Repeats the value already set, so it must not raise the event.
    font.SetName(QStringLiteral("Segoe UI"));
    font.SetSize(12);
    // Size 12 already stored the height -16, so this call changes nothing either. The five events
    // come from name, size, style, colour and charset.
    font.SetHeight(-16);
    font.SetStyle({fsBold, fsUnderline});
    font.SetColor(0xD7821A);
    font.SetCharset(0);
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(font.Style().Contains(fsBold));
    EXPECT_TRUE(font.Style().Contains(fsUnderline));
    EXPECT_FALSE(font.Style().Contains(fsItalic));
}

TEST(FontTest, AssignAndCopiesTransferAttributesNotTheHandler) {
    // The handler belongs to one object: copying a font moves its attributes and leaves both
    // handlers where they are.
    TFont source;
    source.SetName(QStringLiteral("Segoe UI Semibold"));
    source.SetHeight(-16);
    source.SetStyle({fsItalic});
    source.SetColor(0x123456);
    int sourceChanges = 0;
    source.OnChange = [&sourceChanges](TFont&) { ++sourceChanges; };

    TFont target;
    int targetChanges = 0;
    target.OnChange = [&targetChanges](TFont&) { ++targetChanges; };
    // Several attributes change at once but raise a single event.
    target.Assign(source);
    EXPECT_TRUE(target.SameAttributes(source));
    EXPECT_EQ(targetChanges, 1);

    TFont copy(source);
    EXPECT_TRUE(copy.SameAttributes(source));
    EXPECT_FALSE(static_cast<bool>(copy.OnChange));
    // The copy has no handler and shares nothing with its source, so the source neither changes
    // nor reports.
    copy.SetSize(30);
    EXPECT_EQ(sourceChanges, 0);
    EXPECT_EQ(source.Height(), -16);

    // The assignment operator keeps the target's own handler and raises it once, like Assign.
    target = copy;
    EXPECT_EQ(targetChanges, 2);
    EXPECT_EQ(target.Size(), 30);
}

TEST(FontTest, ToQFontCarriesPixelSizeAndStyle) {
    TFont font;
    // A negative height gives the character size directly, so -21 becomes 21 pixels.
    font.SetHeight(-21);
    font.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    const QFont q = font.ToQFont();
    EXPECT_EQ(q.pixelSize(), 21);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
}

TEST(FontTest, PositiveHeightIsTheCellHeight) {
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    // A positive height includes the space above and below the characters, so the pixel size has
    // to come out smaller than 20. The cell may miss 20 by one, since pixel sizes are whole
    // numbers.
    font.SetHeight(20);
    const QFont q = font.ToQFont();
    EXPECT_LT(q.pixelSize(), 20);
    EXPECT_NEAR(QFontMetrics(q).height(), 20, 1);
}

TEST(FontTest, WindowsUiFacesResolveToAnInstalledSansFace) {
    for (const char* name : {"Segoe UI", "Segoe UI Semibold", "Sefoe UI", "Tahoma"}) {
        const QString family = ResolveFontFamily(QLatin1String(name));
        if (Screen::HasFont(QLatin1String(name))) {
            EXPECT_EQ(family, QLatin1String(name));
            continue;
        }
        EXPECT_TRUE(family == QLatin1String("DejaVu Sans") || family == QLatin1String("Noto Sans"))
            << name << " -> " << family.toStdString();
        EXPECT_TRUE(Screen::HasFont(family));
    }
}

TEST(FontTest, InstalledFacesResolveToThemselves) {
    ASSERT_TRUE(Screen::HasFont(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    // QFontInfo reports the face Qt really picked, where QFont::family would repeat the name asked
    // for.
    EXPECT_EQ(QFontInfo(font.ToQFont()).family(), QStringLiteral("DejaVu Sans"));
}

TEST(FontTest, IconFacesDrawWithFontAwesomeAndMappedCodePoints) {
    ASSERT_TRUE(Screen::HasFont(QStringLiteral("FontAwesome")));
    const QString segoe = QString::fromUtf16(u"\uE8B9\uE713\uE72C\uE91B\uE734A");
    const QString awesome = QString::fromUtf16(u"\uF03E\uF013\uF021\uF1C5\uF006A");
    EXPECT_EQ(MapIconCodePoints(segoe), awesome);
    for (const char* name : {"Segoe Fluent Icons", "Segoe MDL2 Assets"}) {
        if (Screen::HasFont(QLatin1String(name)))
            continue; // the real face draws its own code points
        TFont font;
        font.SetName(QLatin1String(name));
        EXPECT_TRUE(UsesIconStandIn(font.Name()));
        EXPECT_EQ(font.ToQFont().family(), QStringLiteral("FontAwesome"));
        EXPECT_EQ(font.MapText(segoe), awesome);
    }
    // Segoe UI is not an icon face, so the same characters must stay as they are.
    TFont plain;
    plain.SetName(QStringLiteral("Segoe UI"));
    EXPECT_EQ(plain.MapText(segoe), segoe);
}

TEST(FontTest, IconGlyphIsDrawnOnACanvas) {
    if (Screen::HasFont(QStringLiteral("Segoe Fluent Icons")))
        GTEST_SKIP() << "the real icon face is installed";
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(&image);
    // Keeps the background white, so the dark pixels counted below come from the glyph.
    canvas.Brush().Style = bsClear;
    canvas.Font().SetName(QStringLiteral("Segoe Fluent Icons"));
    canvas.Font().SetHeight(-27);
    canvas.Font().SetColor(clBlack);
    // The first code point of the mapping test above, which FontAwesome holds at U+F03E.
    const QString picture = QString(QChar(0xE8B9));
    // FontAwesome's picture glyph is wide and dark; an unmapped private-use
    // code point would draw an empty box or nothing.
    EXPECT_GT(canvas.TextWidth(picture), 20);
    canvas.TextOut(2, 2, picture);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

TEST(ScreenTest, FontsListsInstalledFamiliesOnly) {
    const QStringList& fonts = Screen::Fonts();
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(fonts.contains(QStringLiteral("FontAwesome")));
    // Stand-ins do not make the faces they stand in for look installed.
    EXPECT_EQ(fonts.contains(QStringLiteral("Segoe Fluent Icons")),
              QFontDatabase::families().contains(QStringLiteral("Segoe Fluent Icons")));
    EXPECT_EQ(fonts.indexOf(QStringLiteral("No Such Face Anywhere")), -1);
    EXPECT_FALSE(Screen::HasFont(QStringLiteral("No Such Face Anywhere")));
    // The lookup ignores case.
    EXPECT_TRUE(Screen::HasFont(QStringLiteral("dejavu sans")));
}

TEST(VisualStyleTest, ActiveStyleIsWindowsWithTheSystemColourTable) {
    const VisualStyle& style = TStyleManager::ActiveStyle();
    EXPECT_EQ(style.Name(), QStringLiteral("Windows"));
    EXPECT_EQ(style.GetSystemColor(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(style.GetSystemColor(clWindow), 0xFFFFFF);
    EXPECT_EQ(style.GetSystemColor(clWindowText), 0x000000);
    EXPECT_EQ(style.GetSystemColor(clBtnShadow), 0xA0A0A0);
    // A value that is a plain colour and not a system colour name passes through unchanged.
    EXPECT_EQ(style.GetSystemColor(0x123456), 0x123456);
}

} // namespace
} // namespace morvane
