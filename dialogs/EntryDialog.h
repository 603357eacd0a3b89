#pragma once

#include "dialogs/MainWindowDialog.h"
#include "store/Entries.h"

class QLabel;
class TLabeledEdit;
enum class TMailTarget; // dialogs/MailMenu.h

// The part of the add, edit and delete dialogs that needs none of their controls: one meta-object for the
// three (a class template cannot have its own), OK's handler and Mégse's.
class TEntryFieldsDialog : public TMainWindowDialog
{
    Q_OBJECT

public:
    virtual void OKBtnClick() = 0;
    void CancelBtnClick();

protected:
    using TMainWindowDialog::TMainWindowDialog;
};

// What the add, edit and delete dialogs share: an entry's fields in a frame captioned with the database's
// name, the eye that unmasks the password, OK and Mégse; the controls are the dialog's layout's own.
template <class TLayout> class TEntryFields : public TEntryFieldsDialog, public TLayout
{
public:
    void ImageEyeClick();

protected:
    // Lays out the controls, fixes the size and connects the handlers.
    TEntryFields(TDatabase& database, TMainWindowHost& host, const QString& caption);

    virtual void ShowEntry(const TEntry& entry);
};

// The add and the edit dialog: the six fields of an entry to type into, the e-mail field's suggestion
// menu and the checks made when OK is pressed.
template <class TLayout> class TEntryDialog : public TEntryFields<TLayout>
{
public:
    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    void OKBtnClick() override;

protected:
    // `mailTarget` names this dialog's e-mail field to the suggestion menu.
    TEntryDialog(TDatabase& database, TMainWindowHost& host, const QString& caption, TMailTarget mailTarget);

    void ShowEntry(const TEntry& entry) override;

    // The error text to put into the page-name field, or an empty text when the input may be stored.
    virtual QString InputError() const = 0;
    // Stores the checked input and hands the main window the changed table.
    virtual void StoreEntry(const TEntry& entry) = 0;

    // The six texts as typed; an empty page name is stood in for by the URL.
    TEntry FieldsEntry() const;
    bool AllFieldsEmpty() const;
    void FormClose() override;

private:
    // Our choice: the database file separates fields with "»" and entries with line breaks, so a field
    // holding one is refused, named in the dialog over the field, which takes the focus.
    bool RefuseUnstorable();
    QList<TLabeledEdit*> Fields() const;

    const TMailTarget FMailTarget;
};
