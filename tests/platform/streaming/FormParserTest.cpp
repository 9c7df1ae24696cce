/*
 * Parses one form description covering the kinds of value the syntax allows and walks the
 * resulting tree. The root object holds properties and child objects in the order of the text, and
 * each value carries a kind that tells which of its fields to read.
 */
#include "platform/streaming/FormParser.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// Parsing needs no registered class: the tree is only text, lines and kinds.
TEST(FormParsing, ReturnsTheObjectTreeWithEachValueItsKindAndLine) {
    const FormObject root = ParseFormDescription(QStringLiteral(R"(object Form1: TNoSuchForm
  Font.Name = 'Sefoe' + ' UI'
  Tag = -$10
  Ratio = 1.5e1
  Anchors = [akLeft, akBottom]
  Lines = ('a'#66 'c' (Nested))
  OnClick = Form1Click
  object TUnnamed
  end
  object Child1: TPanel
    Caption = #59577
  end
end)"));
    EXPECT_EQ(root.name, QStringLiteral("Form1"));
    EXPECT_EQ(root.className, QStringLiteral("TNoSuchForm"));
    EXPECT_EQ(root.line, 1);
    ASSERT_EQ(root.properties.size(), 6);

    const FormProperty& font = root.properties[0];
    EXPECT_EQ(font.path, QStringLiteral("Font.Name"));
    EXPECT_EQ(font.line, 2);
    EXPECT_EQ(font.value.kind, FormValue::Kind::String);
    EXPECT_EQ(font.value.text, QStringLiteral("Sefoe UI"));

    EXPECT_EQ(root.properties[1].value.kind, FormValue::Kind::Integer);
    // The dollar sign marks hexadecimal: -$10 is minus 16.
    EXPECT_EQ(root.properties[1].value.integer, -16);
    EXPECT_EQ(root.properties[2].value.kind, FormValue::Kind::Float);
    EXPECT_DOUBLE_EQ(root.properties[2].value.real, 15.0);
    EXPECT_EQ(root.properties[3].value.kind, FormValue::Kind::Set);
    EXPECT_EQ(root.properties[3].value.elements,
              QStringList({QStringLiteral("akLeft"), QStringLiteral("akBottom")}));

    const FormValue& lines = root.properties[4].value;
    ASSERT_EQ(lines.kind, FormValue::Kind::List);
    ASSERT_EQ(lines.items.size(), 3);
    // A character code touching a quoted string extends it, so 'a'#66 gives "aB", while the space
    // before 'c' starts a new item.
    EXPECT_EQ(lines.items[0].text, QStringLiteral("aB"));
    EXPECT_EQ(lines.items[1].text, QStringLiteral("c"));
    ASSERT_EQ(lines.items[2].kind, FormValue::Kind::List);
    // value(0) returns a default value when the inner list is empty, so a parser that drops the
    // item fails the check instead of reading out of range.
    EXPECT_EQ(lines.items[2].items.value(0).kind, FormValue::Kind::Identifier);

    EXPECT_EQ(root.properties[5].value.kind, FormValue::Kind::Identifier);
    EXPECT_EQ(root.properties[5].value.text, QStringLiteral("Form1Click"));

    ASSERT_EQ(root.children.size(), 2);
    // A lone word after "object" is the class, leaving the name empty.
    EXPECT_TRUE(root.children[0].name.isEmpty());
    EXPECT_EQ(root.children[0].className, QStringLiteral("TUnnamed"));
    EXPECT_EQ(root.children[1].name, QStringLiteral("Child1"));
    EXPECT_EQ(root.children[1].line, 10);
    ASSERT_EQ(root.children[1].properties.size(), 1);
    EXPECT_EQ(root.children[1].properties[0].value.text, QString(QChar(0xE8B9)));
}

} // namespace
} // namespace morvane::test
