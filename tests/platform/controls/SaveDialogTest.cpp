#include "platform/controls/SaveDialog.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

TEST(SaveDialogTest, FilterStringsBecomeQtFilters) {
    EXPECT_EQ(TSavePictureDialog::QtFilters(
                  QStringLiteral("Portable Network Graphics (*.png)|*.png|All files|*")),
              (QStringList{QStringLiteral("Portable Network Graphics (*.png)"),
                           QStringLiteral("All files (*)")}));
    EXPECT_EQ(TSavePictureDialog::QtFilters(QStringLiteral("Pictures|*.png;*.ico")),
              QStringList{QStringLiteral("Pictures (*.png *.ico)")});
    EXPECT_TRUE(TSavePictureDialog::QtFilters(QString()).isEmpty());
}

struct AnsweredDialog : ::testing::Test {
    TSavePictureDialog dialog;
    std::optional<QString> answer;
    QStringList offered;

    void SetUp() override {
        TSavePictureDialog::SetAnswer([this](const TSavePictureDialog& d) {
            offered << d.FileName();
            return answer;
        });
    }
    void TearDown() override { TSavePictureDialog::SetAnswer({}); }
};

TEST_F(AnsweredDialog, ConfirmingSetsFileNameAndOffersItNextTime) {
    answer = QStringLiteral("/tmp/icon");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/tmp/icon"));
    dialog.SetFileName(QStringLiteral("/tmp/icon.png"));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("/tmp/icon.png")}));
}

TEST_F(AnsweredDialog, CancellingChangesNothing) {
    dialog.SetFileName(QStringLiteral("/tmp/kept.png"));
    answer.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/tmp/kept.png"));
    answer = QString();
    EXPECT_FALSE(dialog.Execute()) << "an empty name is a cancel";
}

} // namespace
} // namespace morvane::test
