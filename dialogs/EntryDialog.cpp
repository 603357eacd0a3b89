#include "dialogs/EntryDialog.h"

#include "dbfile/DbFormat.h"
#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString SeparatorRefused = QStringLiteral("A » jel nem használható");
const QString LineBreakRefused = QStringLiteral("A sortörés nem használható");
const QColor ErrorColour(Qt::red);

int TagOf(const QWidget* field)
{
    return field->property("tag").toInt();
}

// What the file cannot keep in a field: the separator, or a line break that came in with pasted text.
QString UnstorableText(const QString& text)
{
    if (text.contains(FieldSeparator))
        return SeparatorRefused;
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return LineBreakRefused;
    return {};
}
} // namespace

void TEntryFieldsDialog::ConnectControls()
{
    ImageEye->SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    connect(OKBtn, &QPushButton::clicked, this, &TEntryFieldsDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TEntryFieldsDialog::CancelBtnClick);
    connect(ImageEye, &TClickableImage::Clicked, this, &TEntryFieldsDialog::ImageEyeClick);
}

void TEntryFieldsDialog::CancelBtnClick()
{
    reject();
}

void TEntryFieldsDialog::ImageEyeClick()
{
    TogglePasswordMask(*LabeledEditPass, *ImageEye);
}

void TEntryFieldsDialog::ShowEntry(const TEntry& entry)
{
    LabeledEditPageName->setText(entry.Name);
    LabeledEditURL->setText(entry.URL);
    LabeledEditName->setText(entry.UserName);
    LabeledEditPass->setText(entry.Password);
    LabeledEditEmail->setText(entry.Email);
}

void TEntryDialog::ConnectControls()
{
    TEntryFieldsDialog::ConnectControls();
    LabelInputError = new QLabel(GroupBox1);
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
    LabeledEditEmail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LabeledEditEmail, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        LabeledEditEmailContextPopup();
        FHost.MailMenu().PopupAt(LabeledEditEmail->mapToGlobal(position));
    });
    connect(LabeledEditName, &QLineEdit::textChanged, this, &TEntryDialog::LabeledEditNameChange);
    for (TLabeledEdit* field : Fields())
        connect(field, &QLineEdit::textChanged, LabelInputError, &QWidget::hide);
}

QList<TLabeledEdit*> TEntryDialog::Fields() const
{
    return {LabeledEditPageName, LabeledEditURL,   LabeledEditName,
            LabeledEditPass,     LabeledEditEmail, LabeledEditComment};
}

void TEntryDialog::OKBtnClick()
{
    const QString error = InputError();
    if (!error.isEmpty()) {
        LabeledEditPageName->setText(error);
        LabeledEditPageName->setFocus();
        return;
    }
    if (RefuseUnstorable())
        return;
    StoreEntry(FieldsEntry());
}

bool TEntryDialog::RefuseUnstorable()
{
    for (TLabeledEdit* field : Fields()) {
        const QString error = UnstorableText(field->text());
        if (error.isEmpty())
            continue;
        // On the line of the field's label, ending where the field ends.
        const QLabel* label = field->EditLabel();
        LabelInputError->setText(error);
        LabelInputError->setGeometry(label->geometry().right() + 1, label->y(),
                                     field->geometry().right() - label->geometry().right(), label->height());
        LabelInputError->show();
        field->setFocus();
        return true;
    }
    return false;
}

void TEntryDialog::LabeledEditNameChange()
{
    FHost.MailMenu().Tag = TagOf(LabeledEditName);
}

void TEntryDialog::LabeledEditEmailContextPopup()
{
    FHost.MailMenu().Tag = TagOf(LabeledEditEmail);
}

TEntry TEntryDialog::FieldsEntry() const
{
    TEntry entry;
    entry.Name = LabeledEditPageName->text().isEmpty() ? LabeledEditURL->text() : LabeledEditPageName->text();
    entry.URL = LabeledEditURL->text();
    entry.UserName = LabeledEditName->text();
    entry.Password = LabeledEditPass->text();
    entry.Email = LabeledEditEmail->text();
    entry.Comment = LabeledEditComment->text();
    return entry;
}

void TEntryDialog::ShowEntry(const TEntry& entry)
{
    TEntryFieldsDialog::ShowEntry(entry);
    LabeledEditComment->setText(entry.Comment);
}

bool TEntryDialog::AllFieldsEmpty() const
{
    for (const TLabeledEdit* field : Fields()) {
        if (!field->text().isEmpty())
            return false;
    }
    return true;
}

void TEntryDialog::FormClose()
{
    LabelInputError->hide();
    TMainWindowDialog::FormClose();
}
