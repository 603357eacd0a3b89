#pragma once

#include <QPoint>
#include <QString>

class QWidget;
class TPopupMenuMail;
enum class TEntryField; // dialogs/SearchResults.h

// How a save started from the main window ended.
enum class TSaveResult
{
    Saved,
    Cancelled, // the file dialog, or the question before replacing a file changed elsewhere, was cancelled:
               // nothing written, nothing changed
    Failed,    // reported to the user; the file, the name and the unsaved mark stay as they were
    NotSynced  // reported to the user: the new file took the name under the password in force, but its folder
               // could not be synced, so it may not outlive a power cut. The name is the file's; the changes
               // stay marked unsaved, so that the next save writes them again
};

// What the dialogs may ask of the main window: its place, the control that takes the focus back, the entry
// it shows, the e-mail suggestions and its save commands. The program's state itself is the database object,
// which the dialogs get beside this; the dialogs that change it answer the main window through a signal.
class TMainWindowHost
{
public:
    virtual ~TMainWindowHost() = default;

    // The window itself: the owner the dialogs stay above, placed and moved as a whole.
    virtual QWidget& MainWindow() = 0;
    // Top-left corner of a message or dialog placed relative to the main window.
    virtual QPoint FromTopLeft(int left, int top) const = 0;

    // The control that takes the focus when a dialog closes: the name list.
    virtual QWidget& FocusAfterDialogs() = 0;
    // Chooses the entry at table `position` in the name list and shows it.
    virtual void ChooseEntry(int position) = 0;
    // The control the main window shows an entry's field in.
    virtual QWidget& ShownField(TEntryField field) = 0;

    // The suggestion menu of the dialogs' e-mail fields.
    virtual TPopupMenuMail& MailMenu() = 0;

    // "Mentés", messages and file dialog included.
    virtual TSaveResult SaveDatabase() = 0;
    // The password change's save: "Mentés" under `password`, which stays in force only when the file was
    // written under it (saved, or NotSynced).
    virtual TSaveResult SaveUnderNewPassword(const QString& password) = 0;

protected:
    TMainWindowHost() = default;
    TMainWindowHost(const TMainWindowHost&) = default;
    TMainWindowHost& operator=(const TMainWindowHost&) = default;
};
