#include "app/Unit1.h"

#include "app/AppInfo.h"
#include "app/Unit1Texts.h"
#include "dialogs/MailMenu.h"
#include "platform/ClickableImage.h"
#include "platform/Clipboard.h"
#include "platform/LabeledEdit.h"
#include "platform/MenuItemHint.h"
#include "platform/SortableComboBox.h"
#include "store/AsciiCase.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int ClientWidth = 316;
constexpr int ClientHeight = 354;
constexpr int TimerMainInterval = 4000;

// PngImageList1: 0 and 1 the eye greyed and normal, 2 and 3 the clipboard greyed and normal.
const QString PngImageList1[] = {
    QStringLiteral(":/images/eye_19x19_greyed.svg"),
    QStringLiteral(":/images/eye_19x19.svg"),
    QStringLiteral(":/images/clipboard-19_greyed.svg"),
    QStringLiteral(":/images/clipboard-19.svg"),
};

// PngImageListMainMenu: the menu pictures, indexed by each menu item's "imageIndex".
const char* const PngImageListMainMenu[] = {
    "1-new_file__16px",  "1-file_open__16px", "1-favorite__16px", "1-file_close__16px", "1-save__16px",
    "1-save_as__16px",   "1-close__16px",     "2-add__16px",      "2-modify__16px",     "2-delete__16px",
    "2-jump-to__16px",   "2-serach__16px",    "2-password_16px",  "2-settings_16px",    "3-webpage__16px",
    "3-icon_main__16px", "4-email__16px",
};

QIcon MenuPicture(int index)
{
    return QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(PngImageListMainMenu[index])));
}
} // namespace

TForm1::TForm1(TPlatformServices& services, TApplicationWindows& windows, const QStringList& commandLine)
    : FServices(services), FWindows(windows), FCommandLine(commandLine)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetupControls();
    SetupMenu();
    ConnectHandlers();
    connect(&FDatabase, &TDatabase::OpenChanged, this, &TForm1::ShowDatabaseState);
    connect(&FDatabase, &TDatabase::SavedChanged, this, &TForm1::ShowDatabaseState);
    connect(&FDatabase, &TDatabase::FileNameChanged, this, &TForm1::ShowDatabaseState);
    connect(&FDatabase, &TDatabase::EntriesChanged, this, &TForm1::ShowEntries);
    connect(&FDatabase, &TDatabase::CurrentEntryChanged, this, &TForm1::ShowCurrentEntry);
    connect(&FDatabase, &TDatabase::Loaded, this, &TForm1::DatabaseLoaded);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::SetupControls()
{
    setupUi(this);
    TimerMain = new QTimer(this);
    TimerMain->setInterval(TimerMainInterval);
    PopupMenuMail = std::make_unique<TPopupMenuMail>();
}

void TForm1::SetupMenu()
{
    for (QAction* action : findChildren<QAction*>()) {
        const QVariant index = action->property("imageIndex");
        if (index.isValid())
            action->setIcon(MenuPicture(index.toInt()));
    }
    menuieTXT->menuAction()->setVisible(false);
    FDatabaseActions = {Mentes,           Mentesmaskent,  Bezaras, BejegyzesHozzadasa,      BejegyzesSzerkesztese,
                        BejegyzesTorlese, UgrasAzOldalra, Kereses, AdatbazisJelszoModositas};
}

void TForm1::ConnectHandlers()
{
    connect(UjAdatbazis, &QAction::triggered, this, &TForm1::UjAdatbazisClick);
    connect(Megnyitas, &QAction::triggered, this, &TForm1::MegnyitasClick);
    connect(Bezaras, &QAction::triggered, this, &TForm1::BezarasClick);
    connect(Mentes, &QAction::triggered, this, &TForm1::Mentes_Click);
    connect(Mentesmaskent, &QAction::triggered, this, &TForm1::MentesmaskentClick);
    connect(AdatbazisJelszoModositas, &QAction::triggered, this, &TForm1::AdatbazisJelszoModositasClick);
    connect(Kilepes, &QAction::triggered, this, &TForm1::KilepesClick);
    connect(UgrasAzOldalra, &QAction::triggered, this, &TForm1::UgrasAzOldalraClick);
    connect(Honlap, &QAction::triggered, this, &TForm1::HonlapClick);
    connect(Nevjegy, &QAction::triggered, this, &TForm1::NevjegyClick);
    connect(Beallitasok, &QAction::triggered, this, &TForm1::BeallitasokClick);
    connect(menueTXT, &QAction::triggered, this, &TForm1::menueTXTClick);
    connect(menuiTXT, &QAction::triggered, this, &TForm1::menuiTXTClick);
    connect(BejegyzesHozzadasa, &QAction::triggered, this, &TForm1::BejegyzesHozzadasaClick);
    connect(BejegyzesSzerkesztese, &QAction::triggered, this, &TForm1::BejegyzesSzerkeszteseClick);
    connect(BejegyzesTorlese, &QAction::triggered, this, &TForm1::BejegyzesTorleseClick);
    connect(Kereses, &QAction::triggered, this, &TForm1::KeresesClick);
    connect(PopupMenuMail.get(), &QMenu::triggered, this, &TForm1::MailInsert);
    // The e-mail suggestions offer only the addresses of the table shown: nothing once it is emptied.
    connect(&FDatabase, &TDatabase::EntriesChanged, this, &TForm1::BuildMailMenu);
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Select);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
    connect(ImageEye, &TClickableImage::MouseDown, this, &TForm1::ImageEyeMouseDown);
    connect(ImageEye, &TClickableImage::MouseUp, this, &TForm1::ImageEyeMouseUp);
    connect(ImageClipboard, &TClickableImage::Clicked, this, &TForm1::ImageClipboardClick);
    connect(TimerMain, &QTimer::timeout, this, &TForm1::TimerMainTimer);
}

void TForm1::FormCreate()
{
    setAcceptDrops(true);
    ComboBox1->installEventFilter(this); // the list holds the focus for its edit area
    ComboBox1->lineEdit()->installEventFilter(this);
    // The label above names the list for a screen reader (its buddy), and its edit area and drop-down too.
    ComboBox1->lineEdit()->setAccessibleName(LabelComboBox1->text());
    ComboBox1->view()->setAccessibleName(LabelComboBox1->text());

    miHint = new TMenuItemHint(this);
    InstallMenuHints(menuBar(), miHint);
    ExcludeFromMenuHints(menuieTXT);

    centralWidget()->setFixedSize(ClientWidth, ClientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ImageBackground->SetPictures(QStringLiteral(":/images/background.svg"));
    ImageEye->SetPictures(PngImageList1[1], PngImageList1[0]);
    ImageClipboard->SetPictures(PngImageList1[3], PngImageList1[2]);
    FCommentHint = LabeledEditComment->toolTip();
    LabelPWhint->hide();
    SetDatabaseControls(false);
    QCoreApplication::setApplicationName(windowTitle());
    ReadSettings();
    LabelBottomVersion->setText(AppInfo::VersionLine());
    TimerMain->start();
}

// The first showing opens a database once the main window itself has been handed to the desktop: a prompt
// shown from the show event would come up before its owner, and the window manager could not keep it above.
void TForm1::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (visible && !FShown) {
        FShown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (!FCommandLine.isEmpty()) {
        const QString& first = FCommandLine.constFirst();
        if (AsciiLower(first) == QLatin1String("--debug")) {
            menuieTXT->menuAction()->setVisible(true);
            return;
        }
        OpenDatabaseFile(first);
        return;
    }
    OpenStartDatabase();
}

// With unsaved changes the window stays while the prompt asks; its "Igen" or "Nem" closes the window again,
// with nothing unsaved then.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (!FDatabase.IsSaved()) {
        event->ignore();
        SettleUnsavedChanges([this] { close(); });
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    WriteSettings();
    Clipboard::Clear();
}

void TForm1::KilepesClick()
{
    close();
}

// Our choice where several files are dropped at once: only the last one is opened, so the password
// prompt and the file it belongs to always match. Paths arrive whole, however long.
void TForm1::WMDropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    SettleUnsavedChanges([this, path = paths.constLast()] { OpenInPlace(path); });
}

namespace {

// The local files among dropped data, as native paths.
QStringList DroppedFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFilePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedFilePaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    WMDropFiles(paths);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && FilterNameListEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// The name list's edit area would take dropped files as text and the menu's keys (Shift+Ins, Shift+Del)
// as editing keys; the window's drop and the enabled menu commands go first, as in the old menus.
bool TForm1::FilterNameListEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (DroppedFilePaths(drop->mimeData()).isEmpty())
            return false;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            WMDropFiles(DroppedFilePaths(drop->mimeData()));
        return true;
    }
    case QEvent::ShortcutOverride:
        return IsEnabledMenuShortcut(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
    default:
        return false;
    }
}

bool TForm1::IsEnabledMenuShortcut(const QKeySequence& keys) const
{
    for (const QAction* action : findChildren<QAction*>()) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys)
            return true;
    }
    return false;
}
