// "Open with" while a window is open: a second start hands its paths to the
// window over the local socket, and the window shows them.
#include "WindowFixture.h"
#include "app/PlacesHandOver.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace morvane::test {
namespace {

class HandOver : public WindowFixture {
protected:
    // Hands `places` over from another thread, as another process would,
    // while this one runs its event loop; the result once it is known.
    bool HandOverFromElsewhere(const std::vector<QByteArray>& places) {
        std::atomic<int> result{-1};
        std::thread start([&] { result = HandOverPlaces(places, socket_) ? 1 : 0; });
        SpinUntil([&] { return result >= 0; });
        start.join();
        return result == 1;
    }
    QTemporaryDir runtime_;
    QString socket_ = runtime_.filePath(QStringLiteral("open.socket"));
};

TEST_F(HandOver, WithNoWindowListeningNothingIsTaken) {
    EXPECT_FALSE(HandOverPlaces({QByteArray("/tmp")}, socket_));
}

TEST_F(HandOver, TheOpenWindowShowsWhatASecondStartHandsOver) {
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    QTemporaryDir folder;
    ASSERT_TRUE(testing::WriteBytes(folder.filePath(QStringLiteral("app.exe")),
                                    testing::PeWithIcons({kGreen, kBlue})));
    CreateWindow(/*keepTimer=*/true);
    Show();
    const PlacesReceiver receiver(
        [this](std::vector<QByteArray> places) { form->OpenHandedPlaces(std::move(places)); },
        socket_);
    ASSERT_TRUE(receiver.IsListening());
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("app.exe")));
    ASSERT_TRUE(HandOverFromElsewhere({file}));
    ASSERT_TRUE(SpinUntil([&] { return IconItems.size() == 2; }));
    EXPECT_EQ(form->Places(), std::vector<QByteArray>{file});
    EXPECT_FALSE(form->DelayLoad->Enabled()) << "the start-up load does not follow";
    EXPECT_EQ(IconItems[0].FileName, folder.filePath(QStringLiteral("app.exe")));
}

TEST_F(HandOver, ASecondWindowLeavesTheSocketToTheFirstAndAStaleOneIsReplaced) {
    std::vector<std::vector<QByteArray>> first;
    {
        const PlacesReceiver one([&](std::vector<QByteArray> p) { first.push_back(p); }, socket_);
        const PlacesReceiver two([](std::vector<QByteArray>) { FAIL() << "the second window"; },
                                 socket_);
        EXPECT_TRUE(one.IsListening());
        EXPECT_FALSE(two.IsListening());
        ASSERT_TRUE(HandOverFromElsewhere({QByteArray("/a b"), QByteArray("/\xFF")}));
        SpinEvents(20);
        EXPECT_EQ(first, (std::vector<std::vector<QByteArray>>{{"/a b", "/\xFF"}}));
    }
    // A file left where the socket was (a window that crashed): replaced.
    QFile stale(socket_);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const PlacesReceiver next([](std::vector<QByteArray>) {}, socket_);
    EXPECT_TRUE(next.IsListening());
}

} // namespace
} // namespace morvane::test
