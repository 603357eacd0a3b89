#pragma once

#include "store/Entries.h"

#include <QList>

class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class TClickableImage;
class TLabeledEdit;
class TMainWindowHost;
enum class TMailTarget; // dialogs/MailMenu.h

// The controls an add, edit or delete dialog's layout gives its entry. The delete dialog has no comment field.
struct TEntryControls
{
    QGroupBox* Frame = nullptr;
    TLabeledEdit* PageName = nullptr;
    TLabeledEdit* URL = nullptr;
    TLabeledEdit* UserName = nullptr;
    TLabeledEdit* Password = nullptr;
    TLabeledEdit* Email = nullptr;
    TLabeledEdit* Comment = nullptr;
    TClickableImage* Eye = nullptr;
    QPushButton* Cancel = nullptr;
};

// The entry controls of a generated layout that names them as the add, edit and delete dialogs' layouts do.
template <class TLayout> TEntryControls EntryControlsOf(TLayout& layout)
{
    TEntryControls controls{layout.GroupBox1,       layout.LabeledEditPageName, layout.LabeledEditURL,
                            layout.LabeledEditName, layout.LabeledEditPass,     layout.LabeledEditEmail};
    if constexpr (requires { layout.LabeledEditComment; })
        controls.Comment = layout.LabeledEditComment;
    controls.Eye = layout.ImageEye;
    controls.Cancel = layout.CancelBtn;
    return controls;
}

// What the add, edit and delete dialogs share, held by each of them: an entry's fields in a frame, filled
// and read; the eye that unmasks the password; Mégse. For the add and the edit dialog also what typing
// needs: the e-mail suggestions and the refusal of what the database file cannot keep.
class TEntryFields
{
public:
    // Connects the eye and Mégse of `dialog`'s laid-out `controls`.
    TEntryFields(QDialog& dialog, const TEntryControls& controls);

    // Adds the red text over a field that holds a character the database cannot keep (hidden at rest and
    // again as soon as any field changes), and the e-mail field's suggestion menu, which fills the field
    // `mailTarget`. Returns the red text's label.
    QLabel* TakeTyping(TMainWindowHost& host, TMailTarget mailTarget);

    void Show(const TEntry& entry) const;
    // A suggested address chosen from the e-mail field's menu, as a copy of its own: the menu wipes its
    // copies of passwords when it is rebuilt.
    void FillEmail(const QString& address) const;
    // The six texts as typed; an empty page name is stood in for by the URL.
    TEntry Typed() const;
    bool AllEmpty() const;
    // Whether OK must keep the dialog open: `inputError`, when there is one, goes into the page-name field,
    // which takes the focus; else a field that holds what the file cannot keep is named in the red text.
    bool RefuseInput(const QString& inputError) const;
    // On every close: the red text goes.
    void Closed() const;

private:
    // Our choice: the database file separates fields with "»" and entries with line breaks, so a field
    // holding one is refused, named over the field, which takes the focus.
    bool RefuseUnstorable() const;
    QList<TLabeledEdit*> Edits() const;

    TEntryControls FControls;
    QLabel* FErrorLabel = nullptr;
};
