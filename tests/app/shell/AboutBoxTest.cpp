// The about box: its texts, the two links, and every way of closing it.
#include "app/AppInfo.h"
#include "app/about.h"
#include "support/FakeServices.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Builds the box with start count 7 and fake services, then shows it and waits until it is
// exposed, since the hover and click tests need a mapped window.
class AboutBoxTest : public testing::Test
{
protected:
    AboutBoxTest()
    {
        Box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Box));
    }

    // Finds a label by object name and returns null when none matches, which is why the first test
    // asserts each lookup before reading it.
    QLabel* Label(const char* name) { return Box.findChild<QLabel*>(QLatin1String(name)); }
    // Reads the link's window-text colour from its palette, the colour that hovering changes.
    QColor LinkColour() { return Label("LabelWebPage")->palette().color(QPalette::WindowText); }

    TFakeServices Services;
    TAboutBox Box{7, Services};
};

// The count given to the constructor ends up in the start-count label, 7 here.
TEST_F(AboutBoxTest, ShowsTheProgramItsVersionAuthorAndStartCount)
{
    const std::vector<std::pair<const char*, QString>> labels = {
        {"LabelProgramName", QStringLiteral("Titokvar 3+")},
        {"LabelVersion", QStringLiteral("verzió: 3.0.0.0 [HUN]")},
        {"LabelContent",
         QStringLiteral("Ez a program a weboldalakon használt felhasználó nevek és jelszavak tárolására alkalmas. ")},
        {"LabelAuthor", QStringLiteral("Program szerzője: ") + AppInfo::Author()},
        {"LabelHonlap", QStringLiteral("Honlap:")},
        {"LabelWebPage", AppInfo::HomePageHost()},
        {"LabelStartCount", QStringLiteral("Indítások száma: 7")},
    };
    for (const auto& [name, text] : labels) {
        SCOPED_TRACE(name);
        ASSERT_NE(Label(name), nullptr);
        EXPECT_EQ(Label(name)->text(), text);
    }
    EXPECT_EQ(Box.windowTitle(), QStringLiteral("Névjegy - Titokvar 3+"));
    EXPECT_EQ(Label("ProgramIcon")->toolTip(), QStringLiteral("Titokvar+"));
    EXPECT_EQ(Box.findChild<QPushButton*>(QStringLiteral("OKButton"))->text(), QStringLiteral("&OK"));
    EXPECT_FALSE(AppInfo::Author().isEmpty());
    EXPECT_EQ(Box.size(), QSize(250, 207));
    // No parent widget: the box is a top-level window of its own.
    EXPECT_EQ(Box.parentWidget(), nullptr);
}

TEST_F(AboutBoxTest, HomePageIsAnHttpAddressOnTheHostShown)
{
    EXPECT_TRUE(AppInfo::HomePage().startsWith(QStringLiteral("http://")));
    EXPECT_EQ(AppInfo::HomePage(), QStringLiteral("http://") + AppInfo::HomePageHost());
    EXPECT_FALSE(AppInfo::HomePageHost().isEmpty());
}

// The colour goes from black to blue on entering the link and back to black when the pointer moves
// to the OK button's centre. The pointing-hand cursor stays set throughout.
TEST_F(AboutBoxTest, LinkTurnsBlueUnderThePointerAndBlackWhenItLeaves)
{
    QLabel* link = Label("LabelWebPage");
    EXPECT_EQ(LinkColour(), QColor(Qt::black));
    QTest::mouseMove(link, link->rect().center());
    EXPECT_EQ(LinkColour(), QColor(Qt::blue));
    QTest::mouseMove(&Box, Box.findChild<QPushButton*>(QStringLiteral("OKButton"))->geometry().center());
    EXPECT_EQ(LinkColour(), QColor(Qt::black));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

// A link click only emits HomePageClicked and opens nothing itself. A left click on the icon opens
// a page under the home page through the services, while a right click on the icon opens nothing.
TEST_F(AboutBoxTest, LinkClickAsksForTheHomePageAndIconClickOpensTheProgramPage)
{
    QSignalSpy homePage(&Box, &TAboutBox::HomePageClicked);
    QTest::mouseClick(Label("LabelWebPage"), Qt::LeftButton);
    EXPECT_EQ(homePage.count(), 1);
    EXPECT_TRUE(Services.OpenedUrls.isEmpty()); // the main window opens it

    QTest::mouseClick(Label("ProgramIcon"), Qt::LeftButton);
    EXPECT_EQ(Services.OpenedUrls, QStringList{AppInfo::HomePage() + QStringLiteral("/zarka")});
    EXPECT_EQ(homePage.count(), 1);

    QTest::mouseClick(Label("ProgramIcon"), Qt::RightButton);
    EXPECT_EQ(Services.OpenedUrls.size(), 1);
}

// Whichever way the box closes, the main window must hear of it exactly once, or it stays disabled.
TEST_F(AboutBoxTest, EveryWayOfClosingHidesTheBoxAndReportsItOnce)
{
    // Every way runs on the same box, shown again each pass. A new spy per pass counts Closed only
    // for that way.
    const std::vector<std::pair<const char*, std::function<void(TAboutBox&)>>> ways = {
        {"OK clicked",
         [](TAboutBox& box) {
             QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
         }},
        {"Enter", [](TAboutBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Esc", [](TAboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"title-bar close", [](TAboutBox& box) { box.close(); }},
    };
    for (const auto& [name, closeBox] : ways) {
        SCOPED_TRACE(name);
        Box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
        QSignalSpy closed(&Box, &TAboutBox::Closed);
        closeBox(Box);
        EXPECT_FALSE(Box.isVisible());
        EXPECT_EQ(closed.count(), 1);
    }
}
} // namespace
