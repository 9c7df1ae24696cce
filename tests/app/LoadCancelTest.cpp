// Stopping a long load: the Cancel button beside the bar and Esc.
#include "WindowFixture.h"

#include <QDir>
#include <QTest>

namespace morvane::test {
namespace {

// Two icons per file make 80 entries, and 40 files move the bar by 2 or 3 points each, so the
// thresholds 25 and 50 fall well before the end.
constexpr int kFiles = 40;

// Named so the thread-checking run takes it.
class LoadCancelKeys : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (int f = 0; f < kFiles; ++f) {
            // Names are padded to three digits, f000.dll to f039.dll, so their order by name is
            // also the order they were added in.
            AddFile(QStringLiteral("f%1.dll").arg(f, 3, 10, QLatin1Char('0')),
                    {kRed, f % 2 == 0 ? kGreen : kBlue});
        }
        LoadWindow();
        // The complete list, which the partial and repeated loads of the tests are compared with.
        full = Files();
        ASSERT_EQ(full.size(), 2u * kFiles);
    }

    // Joins file name and icon index, giving for instance a string that ends in "f007.dll,1", so
    // comparing two vectors checks file, index and order together.
    std::vector<QString> Files() const {
        std::vector<QString> files;
        for (const TDataItems& item : IconItems) {
            files.push_back(item.FileName + QLatin1Char(',') + QString::number(item.Index));
        }
        return files;
    }

    // Calls `act` once, from inside the load, when the bar first reaches `at`.
    void AtPosition(int at, std::function<void()> act) {
        form->CProgress1->SetOnChange([this, at, act, done = false](QObject*, int p, int) mutable {
            // Sampled at each change and remembered, because the button is hidden again by the
            // time LoadIcons() returns.
            seenVisible = seenVisible || form->CButton6->Visible();
            if (!done && p >= at) {
                // Set before act() runs, so a change of position raised from inside it does not
                // call it a second time.
                done = true;
                act();
            }
        });
    }

    // Linux shows one directory per thread under /proc/self/task, so the number of entries is the
    // number of threads in this process.
    static int ThreadCount() {
        return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                    .size());
    }

    std::vector<QString> full;
    bool seenVisible = false;
};

TEST_F(LoadCancelKeys, TheCancelButtonStopsTheLoadKeepingTheFilesReadInOrder) {
    EXPECT_FALSE(form->CButton6->Visible()) << "no Cancel once the load ended";
    // Counted after the full load in SetUp, so a thread left from that load stands on both sides
    // of the comparison.
    const int threadsBefore = ThreadCount();
    AtPosition(25, [this] {
        // A failing ASSERT leaves the lambda and not the test: the load would run on, uncancelled.
        ASSERT_TRUE(form->LoadRunning());
        Click(form->CButton6);
    });
    form->LoadIcons();
    EXPECT_TRUE(seenVisible) << "the button shows while loading";
    EXPECT_FALSE(form->CButton6->Visible());
    EXPECT_FALSE(form->LoadRunning());
    EXPECT_EQ(ThreadCount(), threadsBefore) << "every worker was joined";
    const std::vector<QString> kept = Files();
    ASSERT_GT(kept.size(), 0u);
    // A load that ran to its end fails here. The bound also keeps std::equal below inside `full`,
    // from which it reads kept.size() entries.
    ASSERT_LT(kept.size(), full.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), full.begin())) << "a prefix, in order";
    EXPECT_EQ(form->ControlList1->ItemCount(), static_cast<int>(kept.size()));
    EXPECT_TRUE(form->LoadIsPartial());
    EXPECT_EQ(form->Label10->Caption(), IconCountText(kept.size()) + QStringLiteral(" (partial)"));
    ASSERT_EQ(form->Problems().size(), 1);
    // Files are kept whole with two entries each, so 20 entries kept read as "10 of 40 files".
    EXPECT_EQ(form->Problems().front(),
              QStringLiteral("Loading was cancelled after %1 of %2 files: the list is partial.")
                  .arg(kept.size() / 2)
                  .arg(kFiles));
    EXPECT_EQ(form->Label14->Caption(), QStringLiteral("1 problem"));

    // Reload reads everything again.
    form->CProgress1->SetOnChange({});
    Click(form->CButton1);
    EXPECT_EQ(Files(), full);
    EXPECT_FALSE(form->LoadIsPartial());
    EXPECT_EQ(form->Label10->Caption(), IconCountText(full.size()));
    EXPECT_TRUE(form->Problems().isEmpty());
}

TEST_F(LoadCancelKeys, EscWhileLoadingCancelsAndAfterwardsStillClearsTheFilter) {
    AtPosition(50, [this] { QTest::keyClick(form->ControlList1, Qt::Key_Escape); });
    form->LoadIcons();
    const std::vector<QString> kept = Files();
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), full.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), full.begin()));
    EXPECT_TRUE(form->LoadIsPartial());

    form->CProgress1->SetOnChange({});
    form->LoadIcons();
    ASSERT_EQ(Files(), full);
    // Esc's other meanings are untouched outside a load.
    form->Edit1->SetText(QStringLiteral("f001"));
    form->ControlList1->setFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_Escape);
    EXPECT_TRUE(form->Edit1->Text().isEmpty());
    EXPECT_EQ(Files(), full);
    EXPECT_FALSE(form->LoadIsPartial());
}

TEST_F(LoadCancelKeys, ACancelAtOrAfterTheEndDoesNothing) {
    // Pressed while the last file's progress is shown: nothing is left to stop.
    AtPosition(100, [this] {
        Click(form->CButton6);
        QTest::keyClick(form->ControlList1, Qt::Key_Escape);
    });
    form->LoadIcons();
    EXPECT_EQ(Files(), full);
    EXPECT_FALSE(form->LoadIsPartial());
    EXPECT_EQ(form->Label10->Caption(), IconCountText(full.size()));
    EXPECT_TRUE(form->Problems().isEmpty());
    // Asked after the end, and before the next load: the next load is whole.
    form->CancelLoad();
    form->CProgress1->SetOnChange({});
    // A request remembered from the idle window would cut this load short.
    form->LoadIcons();
    EXPECT_EQ(Files(), full);
    EXPECT_FALSE(form->LoadIsPartial());
}

} // namespace
} // namespace morvane::test
