// Every caption shows whole with the fonts we ship: each text-bearing control of every window needs no
// more room than its place gives it, and a frame's caption stays clear of the controls in the frame.
#include "LooksFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>

namespace {
// The room a push button's text and picture need inside the button's frame: Qt's size hint for a
// button adds a minimum width of its own that says nothing about the caption.
QSize ButtonContentNeeds(const QPushButton* button)
{
    QSize needs = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull())
        needs += QSize(button->iconSize().width() + 4, 0);
    return needs;
}

QRect ButtonContentRoom(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

QRect GroupBoxCaption(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

// What is wrong with `control`'s caption, or nothing.
QString Misfit(QWidget* control)
{
    const QSize room = control->size();
    auto tooSmall = [&](QSize needs, QSize has) {
        return needs.width() > has.width() || needs.height() > has.height()
                   ? QStringLiteral("needs %1 x %2, has %3 x %4")
                         .arg(needs.width())
                         .arg(needs.height())
                         .arg(has.width())
                         .arg(has.height())
                   : QString();
    };
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        if (label->wordWrap())
            return tooSmall({0, label->heightForWidth(room.width())}, room);
        return tooSmall(label->sizeHint(), room);
    }
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->text().isEmpty() ? QString()
                                        : tooSmall(ButtonContentNeeds(button), ButtonContentRoom(button).size());
    if (qobject_cast<QCheckBox*>(control) != nullptr || qobject_cast<QRadioButton*>(control) != nullptr) {
        // Widened, it must not reach under a neighbouring caption either.
        for (QWidget* sibling : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (sibling != control && sibling->isVisibleTo(control->window()) &&
                (qobject_cast<QAbstractButton*>(sibling) != nullptr || qobject_cast<QLabel*>(sibling) != nullptr) &&
                sibling->geometry().intersects(control->geometry()))
                return QStringLiteral("overlaps ") + sibling->objectName();
        return tooSmall({control->sizeHint().width(), control->fontMetrics().height()}, room);
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        const QRect caption = GroupBoxCaption(box);
        if (caption.right() >= box->width())
            return QStringLiteral("caption wider than the frame");
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(box) && child->geometry().intersects(caption))
                return QStringLiteral("caption %1,%2 %3 x %4 runs into %5 at %6,%7 %8 x %9")
                    .arg(caption.x())
                    .arg(caption.y())
                    .arg(caption.width())
                    .arg(caption.height())
                    .arg(child->objectName().isEmpty() ? QString::fromUtf8(child->metaObject()->className())
                                                       : child->objectName())
                    .arg(child->x())
                    .arg(child->y())
                    .arg(child->width())
                    .arg(child->height());
    }
    return {};
}
} // namespace

TEST_F(LooksTest, EveryCaptionFitsItsPlace)
{
    for (const auto& [windowName, window] : Windows()) {
        // These frames are captioned with the database's file name when their window opens.
        for (const char* framed : {"TForm1", "TItemAdd", "TItemEdit", "TItemErase"})
            if (qstrcmp(windowName, framed) == 0)
                for (QGroupBox* box : window->findChildren<QGroupBox*>())
                    box->setTitle(QStringLiteral("jelszavak.tvx *"));
        window->ensurePolished();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(window))
                continue;
            const QString misfit = Misfit(control);
            EXPECT_TRUE(misfit.isEmpty())
                << windowName << "." << qPrintable(control->objectName()) << ": " << qPrintable(misfit);
        }
    }
}
