#pragma once

#include <QPoint>
#include <QString>

class QWidget;
class TPopupMenuMail;
enum class TEntryField; // dialogs/SearchResults.h
class TSortableComboBox;

// How a save started from the main window ended.
enum class TSaveResult
{
    Saved,
    Cancelled, // the file dialog was cancelled: nothing written, nothing changed
    Failed     // reported to the user; the file, the name and the unsaved mark stay as they were
};

// What the dialogs may ask of the main window: its place, its name list and the entry it shows, the
// unsaved mark of its caption, the e-mail suggestions and its save commands. The program's state itself
// is the database object, which the dialogs get beside this.
class TMainWindowHost
{
public:
    virtual ~TMainWindowHost() = default;

    // The window itself: the owner the dialogs stay above, placed and moved as a whole.
    virtual QWidget& MainWindow() = 0;
    // Top-left corner of a message or dialog placed relative to the main window.
    virtual QPoint FromTopLeft(int left, int top) const = 0;

    // The name list: one item per table position, in table order.
    virtual TSortableComboBox& NameList() = 0;
    // Shows the entry the name list has chosen, or none.
    virtual void ShowChosenEntry() = 0;
    // Re-sorts the table and the list after a change, marks the database changed and chooses `name`.
    virtual void SortEntries(const QString& name) = 0;
    // The control the main window shows an entry's field in.
    virtual QWidget& ShownField(TEntryField field) = 0;

    // The suggestion menu of the dialogs' e-mail fields, and its rebuilding from the table.
    virtual TPopupMenuMail& MailMenu() = 0;
    virtual void BuildMailMenu() = 0;

    // "Mentés", messages and file dialog included.
    virtual TSaveResult SaveDatabase() = 0;
    // The password change's save: "Mentés" under `password`, which stays in force unless the save failed.
    virtual TSaveResult SaveUnderNewPassword(const QString& password) = 0;

protected:
    TMainWindowHost() = default;
    TMainWindowHost(const TMainWindowHost&) = default;
    TMainWindowHost& operator=(const TMainWindowHost&) = default;
};
