/*
 * Exercises three controls on live widgets. For TLabeledEdit, the label is placed three pixels
 * above the edit wherever the edit moves. The label also follows the edit's visibility and enabled
 * state, and keeps its own boldness when the parent's font changes. TPasswordStyle must mask each
 * character with a star. TClickableImage must report presses and releases of every button, count
 * only a completed left-button click, and swap to its greyed picture when disabled.
 */
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/PasswordStyle.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QFont BoldFont(QFont font)
{
    font.setBold(true);
    return font;
}
} // namespace

TEST(LabeledEdit, LabelSitsThreePixelsAboveTheEditWhereverItGoes)
{
    QWidget parent;
    // The edit is owned by `parent`, which deletes it.
    auto* edit = new TLabeledEdit(&parent);
    edit->setLabelText(QStringLiteral("weboldal címe"));
    parent.show();
    for (const QRect& place : {QRect(10, 90, 280, 21), QRect(40, 200, 100, 30)}) {
        edit->setGeometry(place);
        const QRect label = edit->EditLabel()->geometry();
        EXPECT_EQ(label.left(), place.left());
        // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row below the label.
        // For a top of 90, the label's bottom must therefore be 86, leaving rows 87 to 89 as the
        // three-pixel gap.
        EXPECT_EQ(label.bottom() + 1 + 3, place.top());
        // The label is a sibling of the edit under the same parent, not its child, so it can sit
        // outside the edit's own rectangle.
        EXPECT_EQ(edit->EditLabel()->parentWidget(), &parent);
    }
}

TEST(LabeledEdit, LabelFollowsVisibilityAndEnabledState)
{
    QWidget parent;
    auto* edit = new TLabeledEdit(&parent);
    parent.show();
    EXPECT_TRUE(edit->EditLabel()->isVisible());
    edit->hide();
    EXPECT_FALSE(edit->EditLabel()->isVisible());
    edit->show();
    EXPECT_TRUE(edit->EditLabel()->isVisible());
    edit->setEnabled(false);
    EXPECT_FALSE(edit->EditLabel()->isEnabled());
}

TEST(LabeledEdit, LabelKeepsItsOwnWeightWhenTheFrameTurnsBold)
{
    QWidget frame;
    auto* edit = new TLabeledEdit(&frame);
    QFont regular = edit->font();
    regular.setBold(false);
    // An explicit font on the edit stops the frame's bold font from reaching it. The label's
    // weight then comes only from setLabelBold.
    edit->setFont(regular);
    edit->setLabelBold(true);
    frame.setFont(BoldFont(frame.font()));
    EXPECT_FALSE(edit->font().bold());
    EXPECT_TRUE(edit->EditLabel()->font().bold());

    edit->setLabelBold(false);
    EXPECT_FALSE(edit->EditLabel()->font().bold());
}

TEST(PasswordStyle, MasksWithStars)
{
    TPasswordStyle style;
    QLineEdit edit;
    edit.setStyle(&style);
    edit.setEchoMode(QLineEdit::Password);
    edit.setText(QStringLiteral("titok"));
    // One star for each of the five characters.
    EXPECT_EQ(edit.displayText(), QStringLiteral("*****"));
    edit.setEchoMode(QLineEdit::Normal);
    EXPECT_EQ(edit.displayText(), QStringLiteral("titok"));
}

class ClickableImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The 19 by 19 size is what makes x = 40 in ReleaseOutsideIsNoClick fall outside the
        // image.
        image.resize(19, 19);
        image.SetPictures(QStringLiteral(":/images/eye_19x19.svg"), QStringLiteral(":/images/eye_19x19_greyed.svg"));
        image.show();
    }

    TClickableImage image;
    // The spies are declared after `image`, so they are built once the image exists and they see
    // every signal.
    QSignalSpy downs{&image, &TClickableImage::MouseDown};
    QSignalSpy ups{&image, &TClickableImage::MouseUp};
    QSignalSpy clicks{&image, &TClickableImage::Clicked};
};

TEST_F(ClickableImageTest, ReportsPressAndReleaseOfAnyButton)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(&image, button);
        QTest::mouseRelease(&image, button);
    }
    ASSERT_EQ(downs.count(), 3);
    ASSERT_EQ(ups.count(), 3);
    EXPECT_EQ(downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(ups.at(2).at(0).value<Qt::MouseButton>(), Qt::MiddleButton);
    // Three presses and releases of different buttons yield three downs and three ups, but only
    // one click.
    EXPECT_EQ(clicks.count(), 1); // only the left button clicks
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ClickableImageTest, ReleaseOutsideIsNoClick)
{
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 5));
    // The press is inside and the release is beyond the 19-pixel width, so no click may be sent.
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ClickableImageTest, DisabledShowsGreyedPictureAndSendsNothing)
{
    EXPECT_EQ(image.CurrentPicture(), QStringLiteral(":/images/eye_19x19.svg"));
    image.setEnabled(false);
    EXPECT_EQ(image.CurrentPicture(), QStringLiteral(":/images/eye_19x19_greyed.svg"));
    QTest::mouseClick(&image, Qt::LeftButton);
    // Qt does not deliver mouse events to disabled widgets, so none of the three spies may record
    // anything.
    EXPECT_EQ(downs.count() + ups.count() + clicks.count(), 0);
}
