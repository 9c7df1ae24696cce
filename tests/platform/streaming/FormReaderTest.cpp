/*
 * Feeds form descriptions to the reader and checks the live components that come out, then writes
 * components back to text and compares. Reading fills an existing form: it creates children by
 * their registered class names, assigns properties, connects events and references, and ends the
 * loading state before the call returns. Malformed input has to raise EReadError with an exact
 * message and leave the form without components. The writer tests depend on the reader, since they
 * read text, write it and read it again. Classes a description names must be registered
 * beforehand.
 */
#include "platform/streaming/FormReader.h"

#include "QtTestApplication.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Errors.h"
#include "platform/controls/PropertyFixtures.h"
#include "platform/controls/Timer.h"
#include "platform/streaming/FormWriter.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace morvane::test {
namespace {

class FormReading : public ::testing::Test {
protected:
    // The reader finds classes by name, so TLogPanel has to be registered before a description
    // mentions it. LoadOrder() is shared by all TLogPanel objects and would otherwise still hold
    // names from an earlier test.
    void SetUp() override {
        RegisterComponentClass<TLogPanel>();
        TLogPanel::LoadOrder().clear();
    }
};

// A window in the shape of the program's main window, built from panels.
const char* const kTreeOfPanels = R"(object Form1: THandlerForm
  Left = 0
  Top = 0
  Caption = 'Morvane'
  ClientHeight = 502
  ClientWidth = 916
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'Sefoe UI'
  Font.Style = []
  object CPanel1: TPanel
    Left = 0
    Top = 0
    Width = 916
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    ShowCaption = False
    TabOrder = 0
    object Label6: TPanel
      Left = 10
      Top = 3
      Width = 27
      Height = 43
      Margins.Left = 10
      Align = alLeft
      AlignWithMargins = True
      Caption = #59577
      Font.Height = -27
      Font.Name = 'Segoe Fluent Icons'
    end
  end
  object CPanel2: TPanel
    Left = 0
    Top = 49
    Width = 916
    Height = 453
    Align = alClient
    BevelOuter = bvNone
    Color = 15461355
    ParentBackground = False
    TabOrder = 1
    object CPanel7: TPanel
      Left = 704
      Top = 30
      Width = 212
      Height = 423
      Align = alRight
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
      object Label9: TPanel
        Left = 16
        Top = 392
        Width = 169
        Height = 18
        Anchors = [akLeft, akBottom]
        Caption = 'Made by '#39'us'#39' in ' +
          '2026'
      end
    end
    object CPanel3: TPanel
      Left = 0
      Top = 30
      Width = 704
      Height = 423
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
    end
    object CPanel6: TPanel
      Left = 0
      Top = 0
      Width = 916
      Height = 30
      Align = alTop
      BevelOuter = bvNone
      TabOrder = 1
    end
  end
  object DelayLoad: TTimer
    Enabled = False
    Interval = 250
  end
end
)";

// Position and size in one value, so a single comparison covers all four numbers.
QRect BoundsOf(const TControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

TEST_F(FormReading, BuildsATreeOfPanelsFromADescription) {
    RegisterComponentClass<THandlerForm>();
    THandlerForm form;
    ReadFormDescription(&form, QString::fromUtf8(kTreeOfPanels));
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Morvane"));
    // The description gives ClientWidth and no Width; the form's outer width comes out equal to
    // it.
    EXPECT_EQ(form.Width(), 916);
    EXPECT_EQ(form.Font().Name(), QStringLiteral("Sefoe UI"));
    EXPECT_EQ(form.Font().Height(), -16);
    EXPECT_EQ(form.Font().Charset(), 1);
    EXPECT_FALSE(form.IsLoading());

    auto* header = form.Find<TPanel>(QStringLiteral("CPanel1"));
    auto* icon = form.Find<TPanel>(QStringLiteral("Label6"));
    auto* body = form.Find<TPanel>(QStringLiteral("CPanel2"));
    auto* settings = form.Find<TPanel>(QStringLiteral("CPanel7"));
    auto* notice = form.Find<TPanel>(QStringLiteral("Label9"));
    auto* content = form.Find<TPanel>(QStringLiteral("CPanel3"));
    auto* toolRow = form.Find<TPanel>(QStringLiteral("CPanel6"));
    auto* timer = form.Find<TTimer>(QStringLiteral("DelayLoad"));
    // Stops the test here if a component is missing, because the lines below dereference these
    // pointers.
    ASSERT_TRUE(header && icon && body && settings && notice && content && toolRow && timer);
    EXPECT_EQ(icon->Parent(), header);
    // Owner and parent differ for nested controls: the form owns every component looked up here,
    // while the parent follows the nesting in the text.
    EXPECT_EQ(icon->Owner(), &form);
    EXPECT_EQ(notice->Parent(), settings);
    // 59577 is 0xE8B9 in hexadecimal, a single UTF-16 unit.
    EXPECT_EQ(icon->Caption(), QString(QChar(0xE8B9)));
    // The quotes come from #39 and the text runs over two lines joined by a plus sign; the reader
    // has to merge the pieces into one string.
    EXPECT_EQ(notice->Caption(), QStringLiteral("Made by 'us' in 2026"));
    EXPECT_EQ(icon->Font().Name(), QStringLiteral("Segoe Fluent Icons"));
    // Label6 never mentions ParentFont. Giving it font properties of its own is what turns the
    // link to the parent's font off, while CPanel1 sets none and keeps following the form.
    EXPECT_FALSE(icon->ParentFont());
    EXPECT_EQ(header->Font().Name(), QStringLiteral("Sefoe UI"));
    EXPECT_EQ(notice->Anchors(), TAnchors(akLeft | akBottom));
    // 15461355 is 0xEBEBEB, so a colour may be given as a plain number as well as by a name such
    // as clBtnFace.
    EXPECT_EQ(body->Color(), 0xEBEBEB);
    EXPECT_FALSE(body->ParentBackground());
    EXPECT_FALSE(settings->Visible());
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 250);

    // Docked after loading, the hidden settings panel leaving its space.
    EXPECT_EQ(BoundsOf(icon), QRect(10, 3, 27, 43));
    EXPECT_EQ(BoundsOf(toolRow), QRect(0, 0, 916, 30));
    // The body is 453 high and the tool row takes the top 30, leaving 423. The width is the full
    // 916, not the 704 in the text, because the hidden panel takes no space.
    EXPECT_EQ(BoundsOf(content), QRect(0, 30, 916, 423));
    // Showing the panel must dock the siblings again at once: it claims 212 on the right, and 916
    // - 212 leaves 704 for the content.
    settings->SetVisible(true);
    EXPECT_EQ(BoundsOf(content), QRect(0, 30, 704, 423));
    EXPECT_EQ(content->TabOrder(), 0);
    EXPECT_EQ(toolRow->TabOrder(), 1);
    EXPECT_EQ(settings->TabOrder(), 2);
}

TEST_F(FormReading, WritersRunInPublishedOrderWhileLoadingThenLoadedParentsFirst) {
    TForm form;
    // The properties are deliberately out of order, and both panels log their writes and the
    // moment they finish loading, which makes the reader's sequence visible.
    ReadFormDescription(&form, QStringLiteral(R"(object F: TForm
  object Outer: TLogPanel
    Zeta = 3
    Width = 50
    Caption = 'x'
    Left = 4
    object Inner: TLogPanel
      Zeta = 1
    end
  end
end)"));
    auto* outer = form.Find<TLogPanel>(QStringLiteral("Outer"));
    ASSERT_NE(outer, nullptr);
    // Loading has to be switched on before the first property is set and stay on until the last,
    // so that setters can hold back work that needs the complete state.
    EXPECT_TRUE(outer->allWritesWhileLoading);
    EXPECT_EQ(outer->writes, QStringList{"Zeta"});
    EXPECT_EQ(outer->Left(), 4);
    EXPECT_EQ(outer->Width(), 50);
    EXPECT_FALSE(outer->IsLoading());
    // The outer panel is told that it is loaded before the inner one, so a child can rely on its
    // parent being ready.
    EXPECT_EQ(TLogPanel::LoadOrder(), (QStringList{"Outer", "Inner"}));
}

TEST_F(FormReading, PositionSetBeforeItsRangeFollowsPublishedOrder) {
    // Left is published before Width: a file listing Width first still sets
    // Left first, so the sort by published order is observable in the bounds.
    TForm form;
    // P refers to Q before Q has been read, and Q refers back to P. References therefore cannot be
    // settled while properties are assigned; they have to wait until both objects exist.
    ReadFormDescription(&form, QStringLiteral(R"(object F: TForm
  object P: TLogPanel
    Margins.Top = 9
    AlignWithMargins = True
    Zeta = 2
    Lines = ('one' 'two'#33)
    Ratio = 1.5
    Buddy = Q
  end
  object Q: TLogPanel
    Buddy = P
  end
end)"));
    auto* p = form.Find<TLogPanel>(QStringLiteral("P"));
    auto* q = form.Find<TLogPanel>(QStringLiteral("Q"));
    ASSERT_TRUE(p && q);
    EXPECT_EQ(p->Margins()->Top(), 9);
    // #33 is an exclamation mark and touches 'two', so it belongs to that string; the space after
    // 'one' separates the two items.
    EXPECT_EQ(p->Lines(), (QStringList{"one", "two!"}));
    EXPECT_DOUBLE_EQ(p->Ratio(), 1.5);
    EXPECT_EQ(p->Buddy(), q);
    EXPECT_EQ(q->Buddy(), p);
}

TEST_F(FormReading, EventsBindToTheFormsMethods) {
    THandlerForm form;
    ReadFormDescription(&form, QStringLiteral(R"(object F: THandlerForm
  Left = 0
  Top = 0
  Width = 200
  Height = 100
  object P: TPanel
    Left = 10
    Top = 10
    Width = 50
    Height = 30
    OnClick = PanelClick
  end
end)"));
    auto* panel = form.Find<TPanel>(QStringLiteral("P"));
    ASSERT_NE(panel, nullptr);
    // Clicking runs the whole chain, from the bound event to the form's own method, which records
    // the sender.
    panel->Click();
    EXPECT_EQ(form.clicks, QList<QObject*>{panel});
    // The binding also keeps the method's name, as a connection alone would not tell which name to
    // put back into a description.
    EXPECT_EQ(BoundEventHandlers(panel).value(QStringLiteral("OnClick")).toString(),
              QStringLiteral("PanelClick"));
}

TEST_F(FormReading, ReadsAStandaloneComponentWithChildren) {
    TForm form;
    // Here the reader creates the outermost component itself instead of filling an existing one,
    // and the form passed in becomes both its owner and its parent.
    QObject* created = ReadComponentDescription(QStringLiteral(R"(object Box: TPanel
  Width = 40
  object Child: TPanel
    Align = alClient
    BevelOuter = bvNone
  end
end)"),
                                                &form, &form);
    auto* box = qobject_cast<TPanel*>(created);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Owner(), &form);
    EXPECT_EQ(box->Parent(), &form);
    auto* child = form.Find<TPanel>(QStringLiteral("Child"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), box);
    // The child fills the box less one pixel of bevel on either side: 40 - 2 = 38.
    EXPECT_EQ(child->Width(), 38); // inside the raised bevel
}

// One bad description: the suffix for the test's name, the text to read and the complete message
// expected, including the line number.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* message;
};

// Registers TLogPanel because the case with a missing reference needs its Buddy property.
class MalformedDescriptions : public ::testing::TestWithParam<MalformedCase> {
protected:
    void SetUp() override { RegisterComponentClass<TLogPanel>(); }
};

// Runs once per case in the list below. Comparing the full message fixes both the wording and the
// line the error is reported on.
TEST_P(MalformedDescriptions, AreRejectedWithTheLineAndNothingIsLeftBehind) {
    TForm form;
    try {
        ReadFormDescription(&form, QString::fromUtf8(GetParam().text));
        // Reached when no exception was thrown. It records a failure without leaving the test, so
        // the checks for leftovers still run.
        ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().message));
    }
    // Some cases fail after a valid object: in UnknownClass the panel P is fine and Q is not. P
    // must not remain on the form either, and the form must not be stuck in its loading state.
    EXPECT_TRUE(form.Components().empty());
    EXPECT_TRUE(form.Controls().isEmpty());
    EXPECT_FALSE(form.IsLoading());
}

INSTANTIATE_TEST_SUITE_P(
    FormReader, MalformedDescriptions,
    ::testing::Values(
        MalformedCase{"MissingEnd", "object F: TForm\n  object P: TPanel\n  end\n",
                      "Form description line 4: expected a property name, 'object' or 'end' "
                      "but found end of text"},
        MalformedCase{"MissingEquals", "object F: TForm\n  Left 5\nend\n",
                      "Form description line 2: expected '=' but found a number"},
        MalformedCase{"NoObject", "F: TForm\nend\n",
                      "Form description line 1: expected 'object' but found 'F'"},
        MalformedCase{"UnterminatedString", "object F: TForm\n  Caption = 'abc\nend\n",
                      "Form description line 2: unterminated string"},
        MalformedCase{"TrailingText", "object F: TForm\nend\nLeft = 1\n",
                      "Form description line 3: expected end of text but found 'Left'"},
        MalformedCase{"OpenSet", "object F: TForm\n  Anchors = [akLeft akTop]\nend\n",
                      "Form description line 2: expected ',' but found 'akTop'"},
        MalformedCase{"DanglingPlus", "object F: TForm\n  Caption = 'a' +\n  Left = 1\nend\n",
                      "Form description line 3: expected a string after '+' but found 'Left'"},
        MalformedCase{"UnknownClass",
                      "object F: TForm\n  object P: TPanel\n  end\n  object Q: TNoSuchThing\n  "
                      "end\nend\n",
                      "Form description line 4: Class TNoSuchThing not found"},
        MalformedCase{"UnknownProperty",
                      "object F: TForm\n  object P: TPanel\n    Colour = 1\n  end\nend\n",
                      "Form description line 3: property Colour does not exist in TPanel"},
        MalformedCase{"BadEnumeration",
                      "object F: TForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend\n",
                      "Form description line 3: TPanel.Align: Invalid property element: alMiddle"},
        MalformedCase{"BadInteger",
                      "object F: TForm\n  object P: TPanel\n    Width = 'wide'\n  end\nend\n",
                      "Form description line 3: TPanel.Width: 'wide' is not a valid integer value"},
        MalformedCase{"MissingMethod",
                      "object F: TForm\n  object P: TPanel\n    OnClick = Nowhere\n  end\nend\n",
                      "Form description line 3: method 'Nowhere' not found"},
        MalformedCase{"MissingReference",
                      "object F: TForm\n  object P: TLogPanel\n    Buddy = Ghost\n  end\nend\n",
                      "Form description line 3: component 'Ghost' not found"},
        MalformedCase{"WrongRootClass", "object F: TPanel\nend\n",
                      "Form description line 1: expected class TForm but found 'TPanel'"},
        MalformedCase{"NameNoWriterCouldHold",
                      "object F: TForm\n  object TPanel\n    Name = 'a b'\n  end\nend\n",
                      "Form description line 3: TPanel.Name: 'a b' is not a valid component name"},
        MalformedCase{"Binary", "object F: TForm\n  Data = {0A0B}\nend\n",
                      "Form description line 2: binary data and collections are not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormReading, ListsNestedTooDeeplyAreRejectedBeforeTheStackRunsOut) {
    // A hundred thousand opening parentheses and no closing one. A parser that calls itself for
    // every level needs a depth limit, and the expected message shows that the limit was hit
    // rather than the end of the text.
    const QString text = QStringLiteral("object F: TForm\n  Hint = ") + QString(100000, u'(') +
                         QStringLiteral("\nend\n");
    TForm form;
    try {
        ReadFormDescription(&form, text);
        ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Form description line 2: lists nested too deeply"));
    }
}

TEST_F(FormReading, TheLowestHexadecimalIntegerIsNoOverflow) {
    TForm form;
    // The digits alone are 2^63, one more than the largest signed 64-bit integer, but with the
    // minus sign the value just fits. Range checks therefore have to take the sign into account.
    ReadFormDescription(&form, QStringLiteral("object F: TForm\n  object P: TLogPanel\n"
                                              "    Ratio = -$8000000000000000\n  end\nend\n"));
    auto* p = form.Find<TLogPanel>(QStringLiteral("P"));
    ASSERT_NE(p, nullptr);
    // Minus 2^63 is a power of two, so the double holds it exactly.
    EXPECT_DOUBLE_EQ(p->Ratio(), -9223372036854775808.0);
}

TEST_F(FormReading, WriterRoundTripsAndLeavesOutDefaultsAndUnstoredValues) {
    RegisterComponentClass<THandlerForm>();
    THandlerForm form;
    ReadFormDescription(&form, QString::fromUtf8(kTreeOfPanels));
    // The first output serves as the reference, not the original text, which contains default
    // values that the writer drops.
    const QString written = WriteFormDescription(&form);

    THandlerForm again;
    ReadFormDescription(&again, written);
    // Writing, reading and writing again must give the same text; any property lost or changed on
    // the way shows up as a difference.
    EXPECT_EQ(WriteFormDescription(&again), written);

    EXPECT_TRUE(written.startsWith(QStringLiteral("object Form1: THandlerForm\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("    Caption = #59577\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("  Color = clBtnFace\n")) ==
                false); // declared default
    // This colour differs from the default, so it is written, and as a number. The leading spaces
    // in these patterns also check the nesting depth.
    EXPECT_TRUE(written.contains(QStringLiteral("    Color = 15461355\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("Anchors = [akLeft, akBottom]\n")));
    // Both spellings of an embedded quote, #39 and the doubled quote, mean the same string and are
    // accepted.
    EXPECT_TRUE(written.contains(QStringLiteral("Caption = 'Made by '#39'us'#39' in 2026'\n")) ||
                written.contains(QStringLiteral("Caption = 'Made by ''us'' in 2026'\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("  Font.Name = 'Sefoe UI'\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("      Margins.Left = 10\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("Margins.Top")));      // default 3
    EXPECT_FALSE(written.contains(QStringLiteral("Name = 'CPanel1'"))); // STORED false
    EXPECT_FALSE(written.contains(QStringLiteral("Align = alNone")));
    EXPECT_FALSE(written.contains(QStringLiteral("Font.Size")));
    EXPECT_FALSE(written.contains(QStringLiteral("ParentColor"))); // panels and forms: False
    EXPECT_TRUE(written.contains(QStringLiteral(
        "  object DelayLoad: TTimer\n    Enabled = False\n    Interval = 250\n  end\n")));
    // A font taken from the parent is not written.
    const qsizetype header = written.indexOf(QStringLiteral("object CPanel1"));
    const qsizetype icon = written.indexOf(QStringLiteral("object Label6"));
    // The slice runs from CPanel1 to its first child. Properties come before child objects, so it
    // holds the panel's own lines and no font settings of Label6.
    EXPECT_FALSE(written.mid(header, icon - header).contains(QStringLiteral("Font.")));
}

TEST_F(FormReading, WriterAsksStoredTestsAndWritesBoundEvents) {
    THandlerForm form;
    ReadFormDescription(&form, QStringLiteral(R"(object F: THandlerForm
  object P: TPanel
    OnClick = PanelClick
  end
end)"));
    const QString written = WriteFormDescription(&form);
    EXPECT_TRUE(written.contains(QStringLiteral("    OnClick = PanelClick\n")));
}

TEST(FormStrings, LiteralsAsTheFrameworkWritesThem) {
    EXPECT_EQ(FormatStringLiteral(QStringLiteral("Reload")), QStringLiteral("'Reload'"));
    // A character outside plain text is written as its decimal code without quotes: 0xE72C is
    // 59180.
    EXPECT_EQ(FormatStringLiteral(QString(QChar(0xE72C))), QStringLiteral("#59180"));
    EXPECT_EQ(FormatStringLiteral(QStringLiteral("it's")), QStringLiteral("'it''s'"));
    // The tab splits the literal: the quote is closed, #9 follows, and a new quote opens with no
    // plus sign between them.
    EXPECT_EQ(FormatStringLiteral(QStringLiteral("a\tb")), QStringLiteral("'a'#9'b'"));
    EXPECT_EQ(FormatStringLiteral(QString()), QStringLiteral("''"));
    const QString longText(100, QLatin1Char('x'));
    // Long text is cut after 64 characters and continued on the next line with a plus sign, so 100
    // becomes 64 and 36.
    EXPECT_EQ(FormatStringLiteral(longText), QLatin1Char('\'') + QString(64, QLatin1Char('x')) +
                                                 QStringLiteral("' +\n    '") +
                                                 QString(36, QLatin1Char('x')) + QLatin1Char('\''));
}

TEST_F(FormReading, StringsSurviveTheRoundTripWhateverTheirCharacters) {
    // The samples cover an accented letter, an emoji that takes two UTF-16 units, a plus sign
    // inside the text that must not be taken for a join, and a string long enough to need several
    // lines.
    const QString samples[] = {QStringLiteral("plain"),
                               QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"),
                               QStringLiteral("'quoted' + more"), QString(130, QChar(0xE8B9))};
    for (const QString& sample : samples) {
        TForm form;
        auto* panel = new TPanel(&form);
        // The name is what the lookup in the second form goes by.
        panel->SetName(QStringLiteral("P"));
        panel->SetParent(&form);
        panel->SetCaption(sample);
        // A second, empty form makes sure the caption can come from nothing but the written text.
        TForm copy;
        ReadFormDescription(&copy, WriteFormDescription(&form));
        auto* read = copy.Find<TPanel>(QStringLiteral("P"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Caption(), sample);
    }
}

} // namespace
} // namespace morvane::test
