/*
 * Holds the entry controls that the add, edit and delete dialogs share, as a non-template object
 * each dialog keeps. The controls arrive as a TEntryControls struct of pointers, and any of them
 * may be null (the delete layout has no comment), so Edits and SetText leave out the missing ones.
 * The constructor wires the eye and Mégse. TakeTyping, which only the typing dialogs call, creates
 * the red error label and the e-mail menu, so it must come before RefuseInput; Closed also copes
 * with a label that was never made.
 */
#include "dialogs/EntryFields.h"

#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowDialog.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "store/Entries.h"

#include <QDialog>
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
    // The separator is tested first, so "a»b\nc" gets the separator's message.
    if (text.contains(FieldSeparator))
        return SeparatorRefused;
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return LineBreakRefused;
    return {};
}

QLabel* NewErrorLabel(QWidget& parent)
{
    // The parent owns the label; it stays hidden until RefuseUnstorable places and shows it.
    auto* label = new QLabel(&parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ErrorColour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->hide();
    return label;
}

void SetText(TLabeledEdit* edit, const QString& text)
{
    // A null control is one the layout lacks, such as the delete dialog's comment.
    if (edit != nullptr)
        edit->setText(text);
}
} // namespace

TEntryFields::TEntryFields(QDialog& dialog, const TEntryControls& controls) : FControls(controls)
{
    TClickableImage& eye = *FControls.Eye;
    TLabeledEdit& password = *FControls.Password;
    eye.SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    // With the dialog as context, the connection is dropped when the dialog is destroyed; the
    // captured references point at widgets inside that dialog.
    QObject::connect(&eye, &TClickableImage::Clicked, &dialog,
                     [&eye, &password] { TogglePasswordMask(password, eye); });
    // Connecting to QDialog::reject through a member pointer still calls the dialog's own override
    // when it has one.
    QObject::connect(FControls.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

QLabel* TEntryFields::TakeTyping(TMainWindowHost& host, TMailTarget mailTarget)
{
    // The error label exists only from here on; any field's textChanged, setText included, hides
    // it again.
    FErrorLabel = NewErrorLabel(*FControls.Frame);
    for (TLabeledEdit* field : Edits())
        QObject::connect(field, &QLineEdit::textChanged, FErrorLabel, &QWidget::hide);

    // Only the suggestions: the usual cut, copy and paste menu is not offered in the e-mail field.
    // Our choice: the user-name field keeps its usual edit menu, as a user right-clicking a name expects.
    TLabeledEdit* email = FControls.Email;
    email->setContextMenuPolicy(Qt::CustomContextMenu);
    // Having the e-mail field as context ends the connection with that field; `host` is captured
    // by reference and must outlive it.
    QObject::connect(email, &QWidget::customContextMenuRequested, email,
                     [&host, email, mailTarget](const QPoint& position) {
                         host.MailMenu().PopupAt(email->mapToGlobal(position), mailTarget);
                     });
    return FErrorLabel;
}

QList<TLabeledEdit*> TEntryFields::Edits() const
{
    QList<TLabeledEdit*> edits{FControls.PageName, FControls.URL,   FControls.UserName,
                               FControls.Password, FControls.Email, FControls.Comment};
    // Dropping nulls means loops over Edits need no checks; the delete layout yields five edits.
    edits.removeAll(nullptr);
    return edits;
}

void TEntryFields::FillEmail(const QString& address) const
{
    FControls.Email->setText(OwnCopy(address));
}

void TEntryFields::Show(const TEntry& entry) const
{
    SetText(FControls.PageName, entry.Name);
    SetText(FControls.URL, entry.URL);
    SetText(FControls.UserName, entry.UserName);
    SetText(FControls.Password, entry.Password);
    SetText(FControls.Email, entry.Email);
    SetText(FControls.Comment, entry.Comment);
}

TEntry TEntryFields::Typed() const
{
    TEntry entry;
    entry.Name = FControls.PageName->text().isEmpty() ? FControls.URL->text() : FControls.PageName->text();
    entry.URL = FControls.URL->text();
    entry.UserName = FControls.UserName->text();
    entry.Password = FControls.Password->text();
    entry.Email = FControls.Email->text();
    entry.Comment = FControls.Comment->text();
    return entry;
}

bool TEntryFields::AllEmpty() const
{
    for (const TLabeledEdit* field : Edits()) {
        if (!field->text().isEmpty())
            return false;
    }
    return true;
}

bool TEntryFields::RefuseInput(const QString& inputError) const
{
    // An empty inputError passes the decision on to the character check; a non-empty one always
    // keeps the dialog open.
    if (inputError.isEmpty())
        return RefuseUnstorable();
    FControls.PageName->setText(inputError);
    FControls.PageName->setFocus();
    return true;
}

bool TEntryFields::RefuseUnstorable() const
{
    for (TLabeledEdit* field : Edits()) {
        const QString error = UnstorableText(field->text());
        if (error.isEmpty())
            continue;
        // On the line of the field's label, ending where the field ends.
        const QLabel* label = field->EditLabel();
        FErrorLabel->setText(error);
        // The label's right edge at 80 and the field's at 300 give x 81 and width 220, so the text
        // ends where the field ends.
        FErrorLabel->setGeometry(label->geometry().right() + 1, label->y(),
                                 field->geometry().right() - label->geometry().right(), label->height());
        FErrorLabel->show();
        field->setFocus();
        return true;
    }
    return false;
}

void TEntryFields::Closed() const
{
    // The label is null when TakeTyping was never called, as in the delete dialog.
    if (FErrorLabel != nullptr)
        FErrorLabel->hide();
}
