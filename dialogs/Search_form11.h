#pragma once

#include "dialogs/MainWindowDialog.h"
#include "ui_Search_form11.h"

class TSearchResultModel;
enum class TEntryField;

// The search window, to the right of the main window. Every occurrence of the term is a row; choosing a
// row shows its entry in the main window with the found field coloured. The three options are kept
// between searches and openings; term, rows and colouring are cleared on every close.
class TSearch : public TMainWindowDialog, public Ui::TSearch
{
    Q_OBJECT

public:
    TSearch(TDatabase& database, TMainWindowHost& host);

    // The term as searched for (folded unless the search is case-sensitive), and the rows it gave.
    QString SearchTerm;
    int HitCount = 0;

    // The opening once the main window's check has passed: both windows placed side by side, shown.
    void Open();
    void ButtonSearchClick();
    // Shows the chosen row's entry in the main window; runs on a click and on every key release in the list.
    void ListView1Click();
    void ButtonCancelClick();
    void ClearSearch();

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupResultList();
    // Colours the main window's control of `field` sky blue and the other five white; no field: all white.
    void HighlightField(const TEntryField* field);

    TSearchResultModel* FResults = nullptr;
};

// The screen width the windows are fitted into: the primary screen's available width.
int FullScreenWidth();
