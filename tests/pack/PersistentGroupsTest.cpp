/*
 * Tests Assign between option groups: which properties travel, in what order, and what is left
 * behind when a copy fails. Tests fill the source through its public fields, which logs nothing,
 * then call Assign and compare the target's fields. Where the group's writers log, the owner's
 * list also shows which of them ran. Source and target have separate owners, so a write on the
 * wrong side would show up in the other log.
 */
#include "GroupFixtures.h"
#include "QtTestApplication.h"
#include "platform/base/Errors.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

class GroupCopy : public ::testing::Test {
protected:
    WriteLog sourceOwner;
    WriteLog targetOwner;
};

TEST_F(GroupCopy, OwnerIsTheCreatorAndTheGroupGoesWithIt) {
    QPointer<GroupA> group;
    {
        WriteLog owner;
        group = new GroupA(&owner);
        EXPECT_EQ(group->Owner(), &owner);
    }
    // QPointer turns null when its object is destroyed, so this shows that the owner deleted the
    // group at the end of the block.
    EXPECT_TRUE(group.isNull());
}

TEST_F(GroupCopy, BetweenClassesOnlySharedNamesTravelInNameOrder) {
    GroupA a(&sourceOwner);
    a.FEnter = 0x4A84FF;
    a.FLeave = 0x225CFB;
    a.FFlag = true;
    a.FKind = CAccentColor::AccentAdjust;
    a.FOnlyInA = 5;
    GroupB b(&targetOwner);
    b.FOnlyInB = 9;
    b.Assign(&a);
    EXPECT_EQ(b.FEnter, 0x4A84FF);
    EXPECT_TRUE(b.FFlag);
    EXPECT_EQ(b.FKind, CAccentColor::AccentAdjust);
    EXPECT_EQ(b.FOnlyInB, 9);
    EXPECT_EQ(b.Owner(), &targetOwner);
    // Once per copied property, sorted by name; nothing of the source runs.
    EXPECT_EQ(targetOwner.writes, (QStringList{"B.Enter", "B.Flag", "B.Kind"}));
    EXPECT_TRUE(sourceOwner.writes.isEmpty());

    targetOwner.writes.clear();
    a.Assign(&b);
    EXPECT_EQ(a.FLeave, 0x225CFB);
    EXPECT_EQ(a.FOnlyInA, 5);
    // Leave and OnlyInA have no counterpart in GroupB, so their writers don't run and the values
    // set at the start remain.
    EXPECT_EQ(sourceOwner.writes, (QStringList{"A.Enter", "A.Flag", "A.Kind"}));
}

TEST_F(GroupCopy, SameClassCopiesEveryPropertyButEventsAndKeepsTheOwner) {
    GroupA a(&sourceOwner);
    a.FEnter = 1;
    a.FLeave = 2;
    a.FFlag = true;
    a.FKind = CAccentColor::AccentCustom;
    a.FFontName = QStringLiteral("Tahoma");
    a.FSides = TAnchors(akLeft | akBottom);
    a.FOnlyInA = 3;
    int fired = 0;
    // Set on the source so that an empty handler in the target proves the event was skipped. The
    // counter shows that copying doesn't fire it either.
    a.FOnChange = [&](QObject*) { ++fired; };
    GroupA b(&targetOwner);
    b.Assign(&a);
    EXPECT_EQ(b.FEnter, 1);
    EXPECT_EQ(b.FLeave, 2);
    EXPECT_TRUE(b.FFlag);
    EXPECT_EQ(b.FKind, CAccentColor::AccentCustom);
    EXPECT_EQ(b.FFontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(b.FSides, TAnchors(akLeft | akBottom));
    EXPECT_EQ(b.FOnlyInA, 3);
    EXPECT_FALSE(b.FOnChange);
    EXPECT_EQ(b.Owner(), &targetOwner);
    EXPECT_EQ(targetOwner.writes, (QStringList{"A.Enter", "A.Flag", "A.FontName", "A.Kind",
                                               "A.Leave", "A.OnlyInA", "A.Sides"}));
    EXPECT_EQ(fired, 0);
}

TEST_F(GroupCopy, ToItselfRewritesEveryValueUnchanged) {
    GroupA a(&sourceOwner);
    a.FEnter = 7;
    a.FKind = CAccentColor::Accent;
    a.Assign(&a);
    EXPECT_EQ(a.FEnter, 7);
    EXPECT_EQ(a.FKind, CAccentColor::Accent);
    EXPECT_EQ(a.Owner(), &sourceOwner);
    // GroupA has eight properties and OnChange is left out, which makes seven writes. Assigning a
    // group to itself is therefore not cut short.
    EXPECT_EQ(sourceOwner.writes.size(), 7);
}

TEST_F(GroupCopy, FromAGroupWithoutPropertiesChangesNothing) {
    EmptyGroup empty(&sourceOwner);
    GroupA a(&targetOwner);
    a.FEnter = 4;
    a.Assign(&empty);
    EXPECT_EQ(a.FEnter, 4);
    EXPECT_TRUE(targetOwner.writes.isEmpty());
}

TEST_F(GroupCopy, FromNullOrAnotherKindOfObjectRaisesTheAssignError) {
    GroupA a(&targetOwner);
    a.FEnter = 4;
    try {
        a.Assign(nullptr);
        // Reached when Assign returns normally; without it the test would pass with no error
        // raised.
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        // The message names the target's class without its namespace.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a nil to a GroupA"));
    }
    TPersistent plain;
    // A plain TPersistent is refused as well, and the checks below show that neither attempt wrote
    // anything.
    EXPECT_THROW(a.Assign(&plain), EConvertError);
    EXPECT_EQ(a.FEnter, 4);
    EXPECT_TRUE(targetOwner.writes.isEmpty());
}

TEST_F(GroupCopy, AKindThatCannotTravelFailsNamingItsType) {
    RecordGroup source(&sourceOwner);
    source.FAlpha = 1;
    source.FZulu = 2;
    RecordGroup target(&targetOwner);
    try {
        target.Assign(&source);
        ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid property type: QRect"));
    }
    // Earlier names were copied, later ones not.
    EXPECT_EQ(target.FAlpha, 1);
    // The source held 2, so the copy ended at Area. Alpha keeps its new value: there is no check
    // of the types beforehand and no rollback.
    EXPECT_EQ(target.FZulu, 0);
}

TEST_F(GroupCopy, AFailingWriterStopsTheCopyAfterEarlierNames) {
    FailingGroup source(&sourceOwner);
    source.FAlpha = 1;
    source.FMiddle = 2;
    source.FZulu = 3;
    FailingGroup target(&targetOwner);
    // Arming the target is enough, because a copy calls the target's writers and just reads the
    // source.
    target.armed = true;
    // The writer's own exception type comes out of Assign, not wrapped in a property error.
    EXPECT_THROW(target.Assign(&source), std::runtime_error);
    EXPECT_EQ(target.FAlpha, 1);
    EXPECT_EQ(target.FMiddle, 0);
    EXPECT_EQ(target.FZulu, 0);
}

} // namespace
} // namespace morvane::test
