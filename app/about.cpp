/*
 * A fixed-size about box that shows the program's title, version, author, home page host and how
 * many times it has started. The constructor fills the labels, draws the program icon from an SVG
 * resource and installs itself as event filter on the web-page label and the icon, so eventFilter
 * turns their raw mouse events into hover colouring and clicks. A click on the web-page label only
 * emits HomePageClicked for the owner to handle, while a click on the icon opens a page through
 * the platform services directly.
 */
#include "app/about.h"

#include "app/AppInfo.h"
#include "platform/PlatformServices.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
// The box's texts, kept together.
const QString CaptionPrefix = QStringLiteral("Névjegy - ");
const QString VersionSuffix = QStringLiteral(" [HUN]");
const QString ContentText =
    QStringLiteral("Ez a program a weboldalakon használt felhasználó nevek és jelszavak tárolására alkalmas. ");
const QString AuthorPrefix = QStringLiteral("Program szerzője: ");
const QString HonlapText = QStringLiteral("Honlap:");
const QString StartCountPrefix = QStringLiteral("Indítások száma: ");
const QString ProgramIconHint = QStringLiteral("Titokvar+");
const QString OKText = QStringLiteral("&OK");

const QString ProgramIconPath = QStringLiteral(":/images/program_icon.svg");
const QString ProgramPagePath = QStringLiteral("/zarka");

// A click counts only on a left-button release inside the widget's own rectangle, so a press that
// drags off the widget before release does nothing.
bool IsLeftClick(const QObject* watched, const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const auto* widget = static_cast<const QWidget*>(watched);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
} // namespace

TAboutBox::TAboutBox(int startCount, TPlatformServices& services)
    : TOwnedDialog(Qt::MSWindowsFixedSizeDialogHint), FServices(services)
{
    setupUi(this);
    setFixedSize(250, 207);
    setWindowTitle(CaptionPrefix + AppInfo::Title());
    LabelProgramName->setText(AppInfo::Title());
    LabelContent->setText(ContentText);
    LabelAuthor->setText(AuthorPrefix + AppInfo::Author());
    LabelHonlap->setText(HonlapText);
    LabelWebPage->setText(AppInfo::HomePageHost());
    ProgramIcon->setToolTip(ProgramIconHint);
    ProgramIcon->setAccessibleName(ProgramIconHint); // a screen reader names the picture by its hint
    OKButton->setText(OKText);
    // Starts the label in the same black that a leaving pointer gives it.
    LabelWebPageMouseLeave();
    LoadProgramIcon();
    FormCreate(startCount);

    LabelWebPage->installEventFilter(this);
    ProgramIcon->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::FormCreate(int startCount)
{
    LabelStartCount->setText(StartCountPrefix + QString::number(startCount));
    LabelVersion->setText(AppInfo::VersionLine() + VersionSuffix);
}

void TAboutBox::LoadProgramIcon()
{
    // Drawn straight at the picture's size, stretched to fill it as the layout asks.
    QSvgRenderer renderer(ProgramIconPath);
    // A resource that cannot be rendered leaves the icon as the form set it up.
    if (!renderer.isValid())
        return;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn in logical ones: a 32×32 icon at ratio 1.5
    // gets a 48×48 pixmap painted into a 32×32 rectangle, so it stays sharp.
    QPixmap picture(ProgramIcon->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), ProgramIcon->size()));
    painter.end();
    ProgramIcon->setPixmap(picture);
}

void TAboutBox::FormClose()
{
    emit Closed();
}

void TAboutBox::OKButtonClick()
{
    close();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabelWebPage) {
        if (event->type() == QEvent::MouseMove)
            LabelWebPageMouseMove();
        else if (event->type() == QEvent::Leave)
            LabelWebPageMouseLeave();
        else if (IsLeftClick(watched, event))
            LabelWebPageClick();
    } else if (watched == ProgramIcon && IsLeftClick(watched, event)) {
        ProgramIconClick();
    }
    // The filter only watches: every event still goes on to the label and the icon.
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::LabelWebPageMouseMove()
{
    SetTextColour(LabelWebPage, Qt::blue);
}

void TAboutBox::LabelWebPageMouseLeave()
{
    SetTextColour(LabelWebPage, Qt::black);
}

void TAboutBox::LabelWebPageClick()
{
    // The box opens nothing itself here; whoever connected to the signal decides what happens.
    emit HomePageClicked();
}

void TAboutBox::ProgramIconClick()
{
    FServices.OpenUrl(AppInfo::HomePage() + ProgramPagePath);
}
