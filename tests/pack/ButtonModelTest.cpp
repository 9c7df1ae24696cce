// The custom button's model: values after construction, published names and
// declared defaults, writers and their repaint rules, stored tests and the
// form reader and writer.
#include "ButtonFixtures.h"
#include "QtTestApplication.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Properties.h"
#include "platform/graphics/Bitmap.h"
#include "platform/streaming/FormWriter.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using test::ButtonHost;

// Reads a published property by a dotted path and returns it as text. Each segment before the last
// is read as an object and becomes the next target, so "Font.Name" first fetches Font from the
// button and then reads Name from that. A path without a dot is read from the object passed in.
std::string Value(QObject* object, const char* path) {
    QObject* target = object;
    QStringList segments = QString::fromLatin1(path).split(u'.');
    const QString last = segments.takeLast();
    for (const QString& s : segments) {
        target = GetPropValue(target, s).value<QObject*>();
    }
    // With true as the last argument an enumeration comes back by name: the table below expects
    // taCenter, not its number.
    const QVariant v = GetPropValue(target, last, true);
    // QVariant turns a bool into lower-case "true" or "false", while the table is written with
    // "True" and "False", so booleans are spelled out here.
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool() ? "True" : "False";
    }
    return v.toString().toStdString();
}

// One row of the table: a property path and the text Value() must give for it. Colours stand as
// signed decimal numbers, so 16777215 is 0xFFFFFF and -16777211 is the 32-bit pattern 0xFF000005.
struct DefaultCase {
    const char* Path;
    const char* Expected;
};

// Published names and what a new button holds.
const DefaultCase kDefaults[] = {
    {"ModalResult", "0"},
    {"Allignment", "taCenter"},
    {"Default", "False"},
    {"Cancel", "False"},
    {"BSegoeMetro", "False"},
    {"BImageLayout", "cpLeft"},
    {"BmpTransparentColor", "16777215"},
    {"ButtonIcon", "cicNone"},
    {"BmpCustomTrColor", "False"},
    {"ShowCaption", "True"},
    {"UseAccentColor", "AccentAdjust"},
    {"Text", "Click me"},
    {"SubText", "Hello World!"},
    {"SubTextEnabled", "False"},
    {"TextWallSpacing", "10"},
    {"AutoExtendImage", "False"},
    {"RoundTransparent", "True"},
    {"RoundAmount", "10"},
    {"State", "mbsLeave"},
    {"FlatButton", "False"},
    {"FlatComplete", "False"},
    {"Version", "1.3"},
    {"TabStop", "True"},
    {"Width", "110"},
    {"Height", "40"},
    {"Font.Name", "Segoe UI Semibold"},
    {"Font.Size", "12"},
    {"Font.Color", "14123546"},
    {"SubTextFont.Name", "Segoe UI"},
    {"SubTextFont.Size", "10"},
    {"SubTextFont.Color", "14123546"},
    {"GradientOptions.Enabled", "False"},
    {"GradientOptions.Enter", "16711935"},
    {"GradientOptions.Leave", "255"},
    {"GradientOptions.Down", "128"},
    {"FontAutoSize.Enabled", "False"},
    {"FontAutoSize.Max", "-1"},
    {"FontAutoSize.Min", "-1"},
    {"TextColors.Enter", "16777215"},
    {"TextColors.Leave", "16777215"},
    {"TextColors.Down", "16777215"},
    {"TextColors.BLine", "0"},
    {"UnderLine.Enable", "True"},
    {"UnderLine.UnderLineRound", "True"},
    {"UnderLine.UnderLineThicknes", "6"},
    {"Preset.Color", "16711680"},
    {"Preset.Kind", "cbprCustom"},
    {"Preset.PenColorAuto", "True"},
    {"Preset.ApplyOnce", "False"},
    {"Preset.IgnoreGlobalSync", "False"},
    {"Pen.Color", "-16777211"},
    {"Pen.Width", "0"},
    {"Pen.EnableAlternativeColors", "False"},
    {"Pen.FormSyncedColor", "False"},
    {"Pen.AltHoverColor", "0"},
    {"Pen.AltPressColor", "0"},
    {"Pen.GlobalPresetExcept", "False"},
    {"Animations.PressAnimation", "False"},
    {"Animations.PADelay", "2"},
    {"Animations.PAShrinkAmount", "6"},
    {"Animations.PAAnimateEngine", "cbneAtDraw"},
    {"Animations.FadeAnimation", "True"},
    {"Animations.FASpeed", "10"},
};

class ButtonDefaultsTest : public ::testing::TestWithParam<DefaultCase> {};

// Each row builds a button of its own, without a form, so the values come from construction alone
// and no row can affect the next. Value() returns a std::string, so the comparison is by content
// and not by pointer.
TEST_P(ButtonDefaultsTest, NewButtonHoldsIt) {
    CButton button;
    EXPECT_EQ(Value(&button, GetParam().Path), GetParam().Expected);
}

// GoogleTest allows letters, digits and underscores in a parameter's name, so the dots are
// replaced: Font.Name is listed as Font_Name. The names must also be unique within the suite, so
// two rows may not share a path.
INSTANTIATE_TEST_SUITE_P(Published, ButtonDefaultsTest, ::testing::ValuesIn(kDefaults),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                             std::string name = info.param.Path;
                             for (char& ch : name) {
                                 if (ch == '.') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Leave is the accent changed by 15, and the other three are taken from that result, not from the
// accent itself. Down and BLine use the same step of -40 and so hold the same colour.
TEST(ButtonModelTest, NewButtonHasAccentColoursNotTheConstructionOnes) {
    CButton button;
    const TColor leave = ChangeColorLight(GetAccentColor(CAccentColor::AccentAdjust), 15);
    EXPECT_EQ(button.Colors()->Leave(), leave);
    EXPECT_EQ(button.Colors()->Enter(), ChangeColorLight(leave, 40));
    EXPECT_EQ(button.Colors()->Down(), ChangeColorLight(leave, -40));
    EXPECT_EQ(button.Colors()->BLine(), ChangeColorLight(leave, -40));
}

// A registry whose accent value is a string, not a dword.
class StringAccentRegistry : public RegistrySource {
public:
    // Returns the same one-value key whatever path is asked for, so the test does not depend on
    // where the accent code looks.
    std::optional<RegistryKey> ReadKey(const QString&) const override {
        RegistryValue v;
        v.Name = QStringLiteral("AccentColor");
        v.Type = TRegDataType::rdString;
        // In decimal this is 0xFF0078D4. Neither that nor its byte-swapped form 0xD47800 equals
        // the 0x00D77800 the test below expects, so an accent parsed from the string would not be
        // the default one.
        v.Text = QStringLiteral("4278221012");
        RegistryKey key;
        // The map key is in lower case, while the value's Name keeps its mixed case. A new fake
        // value should keep both forms.
        key.insert(QStringLiteral("accentcolor"), v);
        return key;
    }
};

TEST(ButtonModelTest, AnUnreadableAccentValueStillBuildsTheWindowsButtons) {
    // The accent state and its source are set through free functions and shared by the tests in
    // this process. Resetting first keeps an accent found by an earlier test from standing in for
    // what the fake registry gives.
    ResetAccentColorState();
    SetAccentRegistrySource(std::make_shared<StringAccentRegistry>());
    ButtonHost host;
    for (const test::MainWindowButton& config : test::kMainWindowButtons) {
        CButton* b = nullptr;
        // The assignment sits inside the macro, so b stays null if building the button throws. The
        // ASSERT that follows then ends the test before b is used.
        EXPECT_NO_THROW(b = host.AddMainWindowButton(config)) << config.Name;
        ASSERT_NE(b, nullptr) << config.Name;
        // The default accent, as with no value at all.
        EXPECT_EQ(b->Colors()->Leave(), ChangeColorLight(0x00D77800, 15)) << config.Name;
        EXPECT_NO_THROW(b->Paint()) << config.Name;
    }
    // The fake source is withdrawn before the reset, so that an accent worked out afterwards
    // cannot come from it.
    SetAccentRegistrySource(nullptr);
    ResetAccentColorState();
}

// With None, ApplyAccentColor() leaves Colors as they were set. Tests that need a fixed face
// colour rely on this and switch the accent off before they write Leave.
TEST(ButtonModelTest, WithoutAccentTheStoredColoursStay) {
    CButton button;
    button.SetUseAccentColor(CAccentColor::None);
    button.Colors()->SetLeave(0x102030);
    button.ApplyAccentColor();
    EXPECT_EQ(button.Colors()->Leave(), 0x102030);
    // Choosing an accent recolours the button at once: nothing calls ApplyAccentColor() between
    // this write and the check, and 0x102030 is gone.
    button.SetUseAccentColor(CAccentColor::AccentCustom);
    EXPECT_EQ(button.Colors()->Leave(),
              ChangeColorLight(GetAccentColor(CAccentColor::AccentCustom), 15));
}

// OwningButton() must lead from every group back to the button that created it. The stored tests
// below build on that link, since a group without a button answers differently.
TEST(ButtonModelTest, GroupsBelongToTheButton) {
    CButton button;
    for (TMPersistent* group : std::initializer_list<TMPersistent*>{
             button.Colors(), button.TextColors(), button.Pen(), button.Preset(),
             button.UnderLine(), button.Animations(), button.GradientOptions(),
             button.FontAutoSize()}) {
        EXPECT_EQ(OwningButton(group), &button);
    }
    // Colors and TextColors are close enough in type for one to be assigned to the other. The loop
    // would also pass if both accessors returned one object, so they are compared here.
    EXPECT_NE(button.Colors(), button.TextColors());
}

TEST(ButtonModelTest, RegisteredForTheFormReader) {
    EXPECT_TRUE(IsComponentClassRegistered(QStringLiteral("CButton")));
    // The component is created without an owner, so the unique_ptr has to delete it. qobject_cast
    // gives null for a null pointer as well as for another class, so one check covers both
    // failures.
    std::unique_ptr<QObject> created(CreateComponent(QStringLiteral("CButton"), nullptr));
    EXPECT_NE(qobject_cast<CButton*>(created.get()), nullptr);
}

// Writers: which ones repaint at once.
struct WriterCase {
    // Becomes the test's name once dots are replaced, so it must be unique in the table.
    const char* Name;
    std::function<void(CButton&)> Write;
    // The exact number of paints the write causes, 0 for a writer that leaves the frame alone.
    int Paints;
};

// GradientOptions, FontAutoSize and Preset are given the button's own group, so nothing changes in
// value. GradientOptions still counts one paint and the other two none: the rule belongs to the
// writer, not to a difference in the data.
const WriterCase kWriters[] = {
    {"Text", [](CButton& b) { b.SetText(QStringLiteral("x")); }, 1},
    {"SubText", [](CButton& b) { b.SetSubText(QStringLiteral("x")); }, 1},
    {"SubTextEnabled", [](CButton& b) { b.SetSubTextEnabled(true); }, 1},
    {"ShowCaption", [](CButton& b) { b.SetShowCaption(false); }, 1},
    {"ButtonIcon", [](CButton& b) { b.SetButtonIcon(cicYes); }, 1},
    {"BImageLayout", [](CButton& b) { b.SetBImageLayout(cpTop); }, 1},
    {"BSegoeMetro", [](CButton& b) { b.SetBSegoeMetro(true); }, 1},
    {"BSegoeIcon", [](CButton& b) { b.SetBSegoeIcon(QStringLiteral("a")); }, 1},
    {"BmpTransparentColor", [](CButton& b) { b.SetBmpTransparentColor(1); }, 1},
    {"BmpCustomTrColor", [](CButton& b) { b.SetBmpCustomTrColor(true); }, 1},
    {"RoundAmount", [](CButton& b) { b.SetRoundAmount(3); }, 1},
    {"RoundTransparent", [](CButton& b) { b.SetRoundTransparent(false); }, 1},
    {"TextWallSpacing", [](CButton& b) { b.SetTextWallSpacing(3); }, 1},
    {"AutoExtendImage", [](CButton& b) { b.SetAutoExtendImage(true); }, 1},
    {"FlatButton", [](CButton& b) { b.SetFlatButton(true); }, 1},
    {"Allignment", [](CButton& b) { b.SetAllignment(taLeftJustify); }, 1},
    {"UseAccentColor", [](CButton& b) { b.SetUseAccentColor(CAccentColor::None); }, 1},
    {"Font", [](CButton& b) { b.SetFont(TFont()); }, 1},
    {"SubTextFont", [](CButton& b) { b.SetSubTextFont(TFont()); }, 1},
    {"GradientOptions", [](CButton& b) { b.SetGradientOptions(b.GradientOptions()); }, 1},
    {"UnderLine.Enable", [](CButton& b) { b.UnderLine()->SetEnable(false); }, 1},
    {"UnderLine.UnderLineRound", [](CButton& b) { b.UnderLine()->SetUnderLineRound(false); }, 1},
    {"UnderLine.UnderLineThicknes", [](CButton& b) { b.UnderLine()->SetUnderLineThicknes(2); }, 1},
    // FlatComplete True switches the underline off (one paint) and paints.
    {"FlatComplete", [](CButton& b) { b.SetFlatComplete(true); }, 2},
    {"State", [](CButton& b) { b.SetState(mbsEnter); }, 1},
    {"Default", [](CButton& b) { b.SetDefault(true); }, 0},
    {"Cancel", [](CButton& b) { b.SetCancel(true); }, 0},
    {"FontAutoSize", [](CButton& b) { b.SetFontAutoSize(b.FontAutoSize()); }, 0},
    {"ModalResult", [](CButton& b) { b.SetModalResult(mrOk); }, 0},
    {"ControlStyle", [](CButton& b) { b.SetControlStyle(TControlStyle(csOpaque)); }, 0},
    {"Colors", [](CButton& b) { b.SetColors(b.TextColors()); }, 0},
    {"Preset", [](CButton& b) { b.SetPreset(b.Preset()); }, 0},
};

class ButtonWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ButtonWriterTest, RepaintsAsItsRuleSays) {
    ButtonHost host;
    CButton* b = host.AddButton();
    // The count is taken after the button has been put on the form, so paints caused by the set-up
    // do not enter the difference.
    const int before = b->PaintCount();
    GetParam().Write(*b);
    EXPECT_EQ(b->PaintCount() - before, GetParam().Paints);
}

INSTANTIATE_TEST_SUITE_P(Writers, ButtonWriterTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name) {
                                 if (ch == '.') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// The link works in one direction. Turning FlatComplete on clears the underline, but turning it
// off does not bring it back, so a caller who wants the bar again must set UnderLine.Enable.
TEST(ButtonModelTest, FlatCompleteFalseLeavesTheUnderlineOff) {
    CButton button;
    button.SetFlatComplete(true);
    EXPECT_FALSE(button.UnderLine()->Enable());
    button.SetFlatComplete(false);
    EXPECT_FALSE(button.UnderLine()->Enable());
    EXPECT_FALSE(button.FlatComplete());
}

TEST(ButtonModelTest, EnabledWriterRepaintsWithTheNewState) {
    ButtonHost host;
    CButton* b = host.AddButton();
    const int before = b->PaintCount();
    b->SetEnabled(false);
    // At least one paint is asked for, not an exact number, unlike in the writer table.
    EXPECT_GE(b->PaintCount() - before, 1);
    EXPECT_FALSE(b->Enabled());
    // The frame now shows the grey face.
    const TColor face = test::PixelAt(b->Frame(), 4, 20);
    EXPECT_EQ(face, CButton::GrayscaleColor(b->Colors()->Leave()));
}

TEST(ButtonModelTest, PictureWriterCopiesThePicture) {
    ButtonHost host;
    CButton* b = host.AddButton();
    Bitmap bitmap(8, 4, pf24bit);
    Picture picture;
    picture.SetGraphic(&bitmap);
    const int before = b->PaintCount();
    b->SetBPicture(picture);
    EXPECT_GE(b->PaintCount() - before, 1);
    EXPECT_EQ(b->BPicture()->Get().Width(), 8);
    // The button holds a graphic of its own, so the local bitmap can go away or change without
    // touching the button.
    EXPECT_NE(b->BPicture()->Get().GetGraphic(), picture.GetGraphic());
    // The cast selects the overload that takes a pointer. Null clears the picture instead of being
    // ignored.
    b->SetBPicture(static_cast<TPictureObject*>(nullptr));
    EXPECT_TRUE(b->BPicture()->Get().Empty());
}

// Assigning a group copies its values into the existing object. The pointer from Pen() therefore
// stays the same after the write, and the button does not come to share a group with the other
// one.
TEST(ButtonModelTest, GroupWriterCopiesValuesAndKeepsTheButtonsGroup) {
    CButton button;
    CButton other;
    other.Pen()->SetWidth(5);
    other.Pen()->SetAltPressColor(0x123456);
    CButtonPen* own = button.Pen();
    button.SetPen(other.Pen());
    EXPECT_EQ(button.Pen(), own);
    EXPECT_EQ(button.Pen()->Width(), 5);
    EXPECT_EQ(button.Pen()->AltPressColor(), 0x123456);
    EXPECT_EQ(OwningButton(button.Pen()), &button);
}

// Stored tests: groups owned by a button write (and repaint it); elsewhere
// they do not. Underline and animation values are always written.
TEST(ButtonStoredTest, GroupValuesAreStoredOnlyUnderAButton) {
    ButtonHost host;
    CButton* b = host.AddButton();
    // The property info describes the class and not one object, so the same enter is used again
    // below for the loose group.
    const std::optional<TPropInfo> enter = GetPropInfo(b->Colors(), QStringLiteral("Enter"));
    ASSERT_TRUE(enter);
    const int before = b->PaintCount();
    EXPECT_TRUE(IsStoredProp(b->Colors(), *enter));
    // Asking whether the value is stored has a side effect: it repaints the owning button once.
    // Code that walks the properties of a form must expect these paints.
    EXPECT_EQ(b->PaintCount() - before, 1);

    // A plain QObject as owner gives the group no button to find, which is the other branch of the
    // stored test.
    QObject plainOwner;
    CButtonColors loose(&plainOwner);
    EXPECT_FALSE(IsStoredProp(&loose, *enter));
    CButtonPen loosePen(&plainOwner);
    EXPECT_FALSE(IsStoredProp(&loosePen, *GetPropInfo(&loosePen, QStringLiteral("Width"))));
    // The pen mixes both rules. Width follows the owner, but FormSyncedColor and
    // GlobalPresetExcept are stored under any owner, so the two flags reach the description even
    // here.
    EXPECT_TRUE(
        IsStoredProp(&loosePen, *GetPropInfo(&loosePen, QStringLiteral("FormSyncedColor"))));
    EXPECT_TRUE(
        IsStoredProp(&loosePen, *GetPropInfo(&loosePen, QStringLiteral("GlobalPresetExcept"))));
    CButtonUnderLine looseLine(&plainOwner);
    EXPECT_TRUE(IsStoredProp(&looseLine, *GetPropInfo(&looseLine, QStringLiteral("Enable"))));
    CButtonAnimations looseAnimations(&plainOwner);
    EXPECT_TRUE(
        IsStoredProp(&looseAnimations, *GetPropInfo(&looseAnimations, QStringLiteral("FASpeed"))));
}

TEST(ButtonFormTest, MainWindowButtonsReadFromTheirDescription) {
    ButtonHost host;
    for (const test::MainWindowButton& config : test::kMainWindowButtons) {
        CButton* b = host.AddMainWindowButton(config);
        ASSERT_NE(b, nullptr) << config.Name;
        EXPECT_EQ(b->Text().toStdString(), config.Text);
        // The configured icon is a single character code, and the button keeps it as a string of
        // one character.
        EXPECT_EQ(b->BSegoeIcon(), QString(QChar(config.Icon)));
        EXPECT_EQ(b->ButtonIcon(), cicSegoeFluent);
        EXPECT_EQ(b->UnderLine()->Enable(), config.UnderLine);
        EXPECT_EQ(b->FlatButton(), config.Flat);
        EXPECT_EQ(b->FlatComplete(), config.Flat);
        EXPECT_EQ(b->Enabled(), config.Enabled);
        // Negative heights are character heights in pixels. At 96 dots per inch size 12 gives 12 *
        // 96 / 72 = 16, and size 10 gives 13.3, cut to 13.
        EXPECT_EQ(b->Font().Height(), -16);
        EXPECT_EQ(b->SubTextFont().Height(), -13);
        EXPECT_EQ(b->TextColors()->BLine(), clBlack);
        EXPECT_EQ(b->GradientOptions()->Enter(), clFuchsia);
        EXPECT_EQ(b->Width(), config.Width);
        EXPECT_EQ(b->Height(), config.Height);
        EXPECT_EQ(b->Parent(), host.Form());
    }
}

TEST(ButtonFormTest, WriterLeavesDeclaredDefaultsOutAndRoundTrips) {
    ButtonHost host;
    CButton* b = host.AddButton();
    b->SetName(QStringLiteral("CButton9"));
    b->SetText(QStringLiteral("Go"));
    b->Font().SetHeight(-20);
    b->SetRoundAmount(4);
    b->UnderLine()->SetUnderLineThicknes(3);
    b->Animations()->SetFASpeed(5);
    // The accent goes off before Leave is written, or it would replace the colour. The copy needs
    // None from the text for the same reason, or 0x445566 would not survive reading.
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x445566);
    const QString text = WriteFormDescription(host.Form());
    // Both properties still hold their declared defaults here, so their names must not appear at
    // all. RoundAmount is 4 instead of 10 and must.
    EXPECT_FALSE(text.contains(QStringLiteral("Allignment")));
    EXPECT_FALSE(text.contains(QStringLiteral("TextWallSpacing")));
    EXPECT_FALSE(text.contains(QStringLiteral("Author")));
    EXPECT_TRUE(text.contains(QStringLiteral("RoundAmount = 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("UnderLine.UnderLineThicknes = 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("UseAccentColor = None")));
    // The font names equal those of a new button and are written all the same. The four spaces are
    // two levels of indent, the form and then the button.
    EXPECT_TRUE(text.contains(QStringLiteral("    Font.Name = 'Segoe UI Semibold'")));
    EXPECT_TRUE(text.contains(QStringLiteral("    SubTextFont.Name = 'Segoe UI'")));

    // A second form makes sure that the values found can come from the text alone. The button is
    // looked up by the name given above.
    ButtonHost again;
    ReadFormDescription(again.Form(), text);
    auto* copy = again.Form()->Find<CButton>(QStringLiteral("CButton9"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text(), QStringLiteral("Go"));
    EXPECT_EQ(copy->RoundAmount(), 4);
    EXPECT_EQ(copy->Font().Height(), -20);
    EXPECT_EQ(copy->UnderLine()->UnderLineThicknes(), 3);
    EXPECT_EQ(copy->Animations()->FASpeed(), 5);
    EXPECT_EQ(copy->Colors()->Leave(), 0x445566);
}

// A form whose method a description binds to a button's OnStateChange.
class StateForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    // Records the calls in order, so a test can check their number as well as their arguments.
    std::vector<std::pair<QObject*, CButtonState>> calls;

public slots:
    // moc records parameter types as they are written, so the namespace is spelled out to keep the
    // signature the same wherever it is compared.
    void ButtonStateChanged(morvane::CButton* Sender, morvane::CButtonState State) {
        calls.emplace_back(Sender, State);
    }
};

// The description holds just the method's name, and the reader has to find it on the form being
// filled. That is why the test reads into a StateForm and not a plain TForm.
TEST(ButtonFormTest, OnStateChangeBindsToAFormMethod) {
    StateForm form;
    ReadFormDescription(&form, QStringLiteral("object StateForm: TForm\n"
                                              "  object CButton1: CButton\n"
                                              "    OnStateChange = ButtonStateChanged\n"
                                              "  end\n"
                                              "end\n"));
    auto* b = form.Find<CButton>(QStringLiteral("CButton1"));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->OnStateChange());
    // The handler is called directly and no state is changed, so exactly one call with known
    // arguments must arrive.
    b->OnStateChange()(b, mbsDown);
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0].first, b);
    EXPECT_EQ(form.calls[0].second, mbsDown);
    // The binding also has to go back to its name, so a form that is read and written again keeps
    // its handler.
    EXPECT_TRUE(
        WriteFormDescription(&form).contains(QStringLiteral("OnStateChange = ButtonStateChanged")));
}

} // namespace
} // namespace morvane

#include "ButtonModelTest.moc"
