#pragma once

#include "dialogs/MainWindowDialog.h"
#include "store/Entries.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TClickableImage;
class TLabeledEdit;

// What the add, edit and delete dialogs share: an entry's fields in a frame captioned with the database's
// name, the eye that unmasks the password, OK and Mégse.
class TEntryFieldsDialog : public TMainWindowDialog
{
    Q_OBJECT

public:
    // Controls.
    QGroupBox* GroupBox1 = nullptr;
    TLabeledEdit* LabeledEditPageName = nullptr;
    TLabeledEdit* LabeledEditURL = nullptr;
    TLabeledEdit* LabeledEditName = nullptr;
    TLabeledEdit* LabeledEditPass = nullptr;
    TLabeledEdit* LabeledEditEmail = nullptr;
    TClickableImage* ImageEye = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    virtual void OKBtnClick() = 0;
    void CancelBtnClick();
    void ImageEyeClick();

protected:
    using TMainWindowDialog::TMainWindowDialog;

    // Takes the controls of the dialog's layout and connects their handlers.
    template <class TLayout> void TakeControls(TLayout& layout)
    {
        GroupBox1 = layout.GroupBox1;
        LabeledEditPageName = layout.LabeledEditPageName;
        LabeledEditURL = layout.LabeledEditURL;
        LabeledEditName = layout.LabeledEditName;
        LabeledEditPass = layout.LabeledEditPass;
        LabeledEditEmail = layout.LabeledEditEmail;
        ImageEye = layout.ImageEye;
        OKBtn = layout.OKBtn;
        CancelBtn = layout.CancelBtn;
        ConnectControls();
    }
    virtual void ConnectControls();
    virtual void ShowEntry(const TEntry& entry);
};

// The add and the edit dialog: the six fields of an entry to type into, the e-mail field's suggestion
// menu and the checks made when OK is pressed.
class TEntryDialog : public TEntryFieldsDialog
{
    Q_OBJECT

public:
    TLabeledEdit* LabeledEditComment = nullptr;
    // Red text over a field that holds a character the database cannot keep; hidden at rest.
    QLabel* LabelInputError = nullptr;

    void OKBtnClick() override;
    // Set the suggestion menu's target code to the field's tag.
    void LabeledEditNameChange();
    void LabeledEditEmailContextPopup();

protected:
    using TEntryFieldsDialog::TEntryFieldsDialog;

    template <class TLayout> void TakeControls(TLayout& layout)
    {
        LabeledEditComment = layout.LabeledEditComment;
        TEntryFieldsDialog::TakeControls(layout);
    }
    void ConnectControls() override;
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
};
