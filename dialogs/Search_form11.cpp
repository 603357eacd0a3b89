#include "dialogs/Search_form11.h"

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"
#include "dialogs/SearchResults.h"
#include "platform/LabeledEdit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

namespace {
const QString StatusText = QStringLiteral("Keresés eredménye:");
const QString StatusCountSuffix = QStringLiteral(" találat");
const QString StatusHint = QStringLiteral("A találatok száma");
const QString StatusCountHint = QStringLiteral("A találatok száma: ");
const QColor FoundColour(166, 202, 240);
const QColor PlainColour(Qt::white);
constexpr int ColumnWidths[] = {115, 36, 95, 200};
constexpr int RowHeight = 17;
constexpr int WindowTop = 20; // below the main window's top

void SetBackground(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour); // every colour group, whatever state the main window is drawn in
    control->setPalette(palette);
}

bool IsLeftButton(const QEvent* event, QEvent::Type type)
{
    return event->type() == type && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}
} // namespace

int FullScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 0 : screen->availableGeometry().width();
}

TSearch::TSearch(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Keresés"))
{
    setupUi(this);
    setFixedSize(size());
    SetupResultList();
    connect(ButtonSearch, &QPushButton::clicked, this, &TSearch::ButtonSearchClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TSearch::ButtonCancelClick);
}

// A report list: whole rows, grid lines, read-only, headers that cannot be clicked.
void TSearch::SetupResultList()
{
    FResults = new TSearchResultModel(FDatabase.Entries(), this);
    ListView1->setModel(FResults);
    ListView1->setAccessibleName(ListView1->toolTip()); // no label names the hit list for a screen reader: its hint
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setTabKeyNavigation(false); // Tab goes on to the next control, not to the next cell
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(RowHeight);
    ListView1->horizontalHeader()->setSectionsClickable(false);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < static_cast<int>(std::size(ColumnWidths)); ++column)
        ListView1->setColumnWidth(column, ColumnWidths[column]);
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
}

void TSearch::Open()
{
    // Both windows side by side: the main window moves left when the search window would leave the screen.
    const int screenWidth = FullScreenWidth();
    QWidget& main = FHost.MainWindow();
    const int mainWidth = main.frameGeometry().width();
    const int width = FrameWidth(*this, main);
    if (screenWidth < main.x() + mainWidth + width)
        main.move(screenWidth - mainWidth - width, main.y());
    ShowOverMainWindow(mainWidth, WindowTop);
    LabelSearch->setFocus();
    LabelStatus->setText(StatusText);
}

void TSearch::ButtonSearchClick()
{
    if (!LabelSearch->text().isEmpty()) {
        const TSearchOptions options{CheckBoxWord->isChecked(), CheckBoxCase->isChecked(),
                                     CheckBoxPasswords->isChecked()};
        std::vector<TSearchHit> hits = FindInEntries(FDatabase.Entries(), LabelSearch->text(), options);
        SearchTerm = SearchedTerm(LabelSearch->text(), options);
        HitCount = static_cast<int>(hits.size());
        FResults->SetHits(std::move(hits));
        LabelStatus->setText(StatusText + QLatin1Char(' ') + QString::number(HitCount) + StatusCountSuffix);
        LabelSearch->selectAll();
        LabelSearch->setFocus();
    }
    if (FResults->rowCount() > 0) {
        LabelStatus->setToolTip(StatusCountHint + QString::number(HitCount));
    } else {
        LabelStatus->setToolTip(StatusHint);
        LabelSearch->setFocus();
    }
}

void TSearch::ListView1Click()
{
    if (HitCount == 0)
        return;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? FResults->rowCount() - 1 : selected.first().row();
    if (selected.isEmpty())
        ListView1->selectRow(row);
    const TSearchHit& hit = FResults->Hit(row);
    FHost.ChooseEntry(hit.Page);
    HighlightField(&hit.Field);
}

void TSearch::HighlightField(const TEntryField* field)
{
    for (const TEntryField shown : EntryFields)
        SetBackground(&FHost.ShownField(shown), field != nullptr && *field == shown ? FoundColour : PlainColour);
}

void TSearch::ButtonCancelClick()
{
    ClearSearch();
    close();
}

void TSearch::ClearSearch()
{
    SearchTerm.clear();
    FResults->SetHits({});
    LabelStatus->setText(StatusText);
    LabelStatus->setToolTip(StatusHint);
    HighlightField(nullptr);
    HitCount = 0;
    LabelSearch->clear();
    LabelSearch->setFocus();
}

void TSearch::FormClose()
{
    // The main window's right edge goes to the screen's edge when the search window reached past it.
    const int screenWidth = FullScreenWidth();
    QWidget& main = FHost.MainWindow();
    if (x() + frameGeometry().width() >= screenWidth)
        main.move(screenWidth - main.frameGeometry().width(), main.y());
    ClearSearch();
}

bool TSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return true; // a cell can hold a password: never put it on the clipboard in the clear
    const bool keyUp = watched == ListView1 && event->type() == QEvent::KeyRelease;
    const bool press = watched == ListView1->viewport() && IsLeftButton(event, QEvent::MouseButtonPress);
    const bool click = watched == ListView1->viewport() && IsLeftButton(event, QEvent::MouseButtonRelease);
    // A click below the rows leaves nothing selected, so it chooses the last row; the list itself never
    // sees it, or it would clear the selection after the row was shown.
    const bool belowRows =
        (press || click) && !ListView1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    if (belowRows && press)
        ListView1->clearSelection();
    if (keyUp || click)
        ListView1Click();
    return belowRows || TMainWindowDialog::eventFilter(watched, event);
}
