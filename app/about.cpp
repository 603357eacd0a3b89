#include "app/about.h"

#include "app/AppInfo.h"
#include "platform/PlatformServices.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
// The box's texts, kept together.
const char* const CaptionPrefix = "Névjegy - ";
const char* const VersionSuffix = " [HUN]";
const char* const ContentText =
    "Ez a program a weboldalakon használt felhasználó nevek és jelszavak tárolására alkalmas. ";
const char* const AuthorPrefix = "Program szerzője: ";
const char* const HonlapText = "Honlap:";
const char* const StartCountPrefix = "Indítások száma: ";
const char* const ProgramIconHint = "Titokvar+";
const char* const OKText = "&OK";

const char* const ProgramIconPath = ":/images/program_icon.svg";
const char* const ProgramPagePath = "/zarka";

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
    setWindowTitle(QString::fromUtf8(CaptionPrefix) + AppInfo::Title());
    LabelProgramName->setText(AppInfo::Title());
    LabelContent->setText(QString::fromUtf8(ContentText));
    LabelAuthor->setText(QString::fromUtf8(AuthorPrefix) + AppInfo::Author());
    LabelHonlap->setText(QString::fromUtf8(HonlapText));
    LabelWebPage->setText(AppInfo::HomePageHost());
    ProgramIcon->setToolTip(QString::fromUtf8(ProgramIconHint));
    OKButton->setText(QString::fromUtf8(OKText));
    LabelWebPageMouseLeave();
    LoadProgramIcon();
    FormCreate(startCount);

    LabelWebPage->installEventFilter(this);
    ProgramIcon->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::FormCreate(int startCount)
{
    LabelStartCount->setText(QString::fromUtf8(StartCountPrefix) + QString::number(startCount));
    LabelVersion->setText(AppInfo::VersionLine() + QString::fromUtf8(VersionSuffix));
}

void TAboutBox::LoadProgramIcon()
{
    // Drawn straight at the picture's size, stretched to fill it as the layout asks.
    QSvgRenderer renderer(QString::fromUtf8(ProgramIconPath));
    if (!renderer.isValid())
        return;
    const qreal ratio = devicePixelRatioF();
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
    emit HomePageClicked();
}

void TAboutBox::ProgramIconClick()
{
    FServices.OpenUrl(AppInfo::HomePage() + QString::fromUtf8(ProgramPagePath));
}
