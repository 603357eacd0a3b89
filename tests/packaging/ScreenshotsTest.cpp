// The screenshots program, headless, into a folder of its own (never into docs/).
#include "PackagingTestSupport.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A painted window has text and edges; an area nothing was drawn into has one or two colours.
int ColourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}
} // namespace

TEST(Screenshots, EveryWindowIsPicturedHeadless)
{
    QTemporaryDir folder;
    const TRunResult run = RunProgram(QStringLiteral(TITOKVAR_SCREENSHOTS), {folder.path()}, 240000);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;

    QStringList expected = {"main-window.png",  "password-prompt.png", "add-entry.png",      "edit-entry.png",
                            "delete-entry.png", "search.png",          "options.png",        "about.png",
                            "new-database.png", "password-change.png", "unsaved-changes.png"};
    expected.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : expected) {
        const QImage picture(folder.filePath(name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_GT(ColourCount(picture), 16) << name;
    }
}
