/*
 * Template code over a generated dialog layout (Ui::TItemAdd, Ui::TItemEdit or Ui::TItemErase),
 * whose controls it reaches through `this->`. TEntryFields lays out the controls, connects OK,
 * Mégse and the password eye, and shows an entry. TEntryDialog adds a red error label, the e-mail
 * field's suggestion menu and the checks OK makes. OK checks the subclass's InputError first, then
 * characters the file cannot keep, and only when both pass does it hand FieldsEntry to the
 * subclass's StoreEntry. Any edit of a field and any close hide the red label again.
 */
#include "dialogs/EntryDialog.h"

#include "dbfile/DbFormat.h"
#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "ui_item_add.h"
#include "ui_item_edit.h"
#include "ui_item_erase.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString SeparatorRefused = QStringLiteral("A » jel nem használható");
const QString LineBreakRefused = QStringLiteral("A sortörés nem használható");
const QColor ErrorColour(Qt::red);

// What the file cannot keep in a field: the separator, or a line break that came in with pasted text.
QString UnstorableText(const QString& text)
{
    // The separator is tested before the line breaks, so a text holding both, such as "a»b\nc",
    // gets the separator's message.
    if (text.contains(FieldSeparator))
        return SeparatorRefused;
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return LineBreakRefused;
    return {};
}
} // namespace

void TEntryFieldsDialog::CancelBtnClick()
{
    reject();
}

template <class TLayout>
TEntryFields<TLayout>::TEntryFields(TDatabase& database, TMainWindowHost& host, const QString& caption)
    : TEntryFieldsDialog(database, host, caption)
{
    // `this->` is needed because setupUi and the controls come from TLayout, a dependent base,
    // whose names plain lookup does not search.
    this->setupUi(this);
    // The size setupUi gave the dialog becomes fixed, so the user cannot resize it.
    setFixedSize(size());
    this->ImageEye->SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    connect(this->OKBtn, &QPushButton::clicked, this, &TEntryFieldsDialog::OKBtnClick);
    connect(this->CancelBtn, &QPushButton::clicked, this, &TEntryFieldsDialog::CancelBtnClick);
    connect(this->ImageEye, &TClickableImage::Clicked, this, &TEntryFields::ImageEyeClick);
}

template <class TLayout> void TEntryFields<TLayout>::ImageEyeClick()
{
    TogglePasswordMask(*this->LabeledEditPass, *this->ImageEye);
}

// Only the five fields that all three layouts name are filled here; TEntryDialog's override adds
// the comment.
template <class TLayout> void TEntryFields<TLayout>::ShowEntry(const TEntry& entry)
{
    this->LabeledEditPageName->setText(entry.Name);
    this->LabeledEditURL->setText(entry.URL);
    this->LabeledEditName->setText(entry.UserName);
    this->LabeledEditPass->setText(entry.Password);
    this->LabeledEditEmail->setText(entry.Email);
}

template <class TLayout>
TEntryDialog<TLayout>::TEntryDialog(TDatabase& database, TMainWindowHost& host, const QString& caption,
                                    TMailTarget mailTarget)
    : TEntryFields<TLayout>(database, host, caption), FMailTarget(mailTarget)
{
    // GroupBox1 owns the label and deletes it with itself; RefuseUnstorable gives the label its
    // place only when it shows it.
    LabelInputError = new QLabel(this->GroupBox1);
    QPalette palette = LabelInputError->palette();
    palette.setColor(QPalette::WindowText, ErrorColour);
    LabelInputError->setPalette(palette);
    QFont font = LabelInputError->font();
    font.setBold(true);
    LabelInputError->setFont(font);
    LabelInputError->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelInputError->hide();

    // Only the suggestions: the usual cut, copy and paste menu is not offered in the e-mail field.
    // Our choice: the user-name field keeps its usual edit menu, as a user right-clicking a name expects.
    this->LabeledEditEmail->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is in the e-mail field's coordinates and is mapped to screen ones for the
    // shared menu. FMailTarget tells the menu which dialog's field a chosen address fills.
    QObject::connect(this->LabeledEditEmail, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& position) {
                         this->FHost.MailMenu().PopupAt(this->LabeledEditEmail->mapToGlobal(position), FMailTarget);
                     });
    // textChanged also fires on setText, so filling the fields from code hides the label too, not
    // only typing.
    for (TLabeledEdit* field : Fields())
        QObject::connect(field, &QLineEdit::textChanged, LabelInputError, &QWidget::hide);
}

template <class TLayout> QList<TLabeledEdit*> TEntryDialog<TLayout>::Fields() const
{
    // This order decides which field RefuseUnstorable names when more than one holds a refused
    // character: the first one in the list.
    return {this->LabeledEditPageName, this->LabeledEditURL,   this->LabeledEditName,
            this->LabeledEditPass,     this->LabeledEditEmail, this->LabeledEditComment};
}

template <class TLayout> void TEntryDialog<TLayout>::OKBtnClick()
{
    // A non-empty InputError replaces the page name's text, and the characters are not checked at
    // all; StoreEntry runs only when neither check refuses.
    const QString error = InputError();
    if (!error.isEmpty()) {
        this->LabeledEditPageName->setText(error);
        this->LabeledEditPageName->setFocus();
        return;
    }
    if (RefuseUnstorable())
        return;
    StoreEntry(FieldsEntry());
}

template <class TLayout> bool TEntryDialog<TLayout>::RefuseUnstorable()
{
    for (TLabeledEdit* field : Fields()) {
        const QString error = UnstorableText(field->text());
        if (error.isEmpty())
            continue;
        // On the line of the field's label, ending where the field ends.
        const QLabel* label = field->EditLabel();
        LabelInputError->setText(error);
        // QRect::right() is left + width − 1. With the label's right edge at 80 and the field's at
        // 300, the text starts at x 81 and is 220 wide, so it ends where the field ends, on the
        // label's row.
        LabelInputError->setGeometry(label->geometry().right() + 1, label->y(),
                                     field->geometry().right() - label->geometry().right(), label->height());
        LabelInputError->show();
        field->setFocus();
        return true;
    }
    return false;
}

template <class TLayout> TEntry TEntryDialog<TLayout>::FieldsEntry() const
{
    TEntry entry;
    // An empty page name takes the URL's text: page name "" and URL "x" give Name "x".
    entry.Name =
        this->LabeledEditPageName->text().isEmpty() ? this->LabeledEditURL->text() : this->LabeledEditPageName->text();
    entry.URL = this->LabeledEditURL->text();
    entry.UserName = this->LabeledEditName->text();
    entry.Password = this->LabeledEditPass->text();
    entry.Email = this->LabeledEditEmail->text();
    entry.Comment = this->LabeledEditComment->text();
    return entry;
}

template <class TLayout> void TEntryDialog<TLayout>::ShowEntry(const TEntry& entry)
{
    TEntryFields<TLayout>::ShowEntry(entry);
    this->LabeledEditComment->setText(entry.Comment);
}

// All six fields, the comment included, are checked; a single non-empty one makes this false.
template <class TLayout> bool TEntryDialog<TLayout>::AllFieldsEmpty() const
{
    for (const TLabeledEdit* field : Fields()) {
        if (!field->text().isEmpty())
            return false;
    }
    return true;
}

template <class TLayout> void TEntryDialog<TLayout>::FormClose()
{
    // The label is hidden before the base class's close handling runs.
    LabelInputError->hide();
    TMainWindowDialog::FormClose();
}

// The member definitions live in this file, so each template use is built here. TEntryDialog is
// made only for the add and edit layouts.
template class TEntryFields<Ui::TItemAdd>;
template class TEntryFields<Ui::TItemEdit>;
template class TEntryFields<Ui::TItemErase>;
template class TEntryDialog<Ui::TItemAdd>;
template class TEntryDialog<Ui::TItemEdit>;
