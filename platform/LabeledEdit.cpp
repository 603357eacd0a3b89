#include "platform/LabeledEdit.h"

#include <QEvent>
#include <QLabel>

#include <limits>

namespace {
constexpr int LabelSpacing = 3; // pixels between the label's bottom edge and the edit
}

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), FEditLabel(new QLabel(parent))
{
    FEditLabel->setBuddy(this);
    // A field of the database file has no length limit; a line edit cuts what it is given at 32767
    // characters unless told otherwise, and an entry edited and saved would lose the rest.
    setMaxLength(std::numeric_limits<int>::max());
    UpdateLabelFont();
    PlaceLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    delete FEditLabel; // it belongs to the parent, but goes with its edit
}

QString TLabeledEdit::LabelText() const
{
    return FEditLabel->text();
}

void TLabeledEdit::setLabelText(const QString& text)
{
    FEditLabel->setText(text);
    PlaceLabel();
}

void TLabeledEdit::setLabelBold(bool bold)
{
    FLabelBold = bold;
    UpdateLabelFont();
}

void TLabeledEdit::PlaceLabel()
{
    FEditLabel->adjustSize();
    FEditLabel->move(x(), y() - LabelSpacing - FEditLabel->height());
}

// The label keeps the edit's font but its own weight, so a bold frame around both changes neither.
void TLabeledEdit::UpdateLabelFont()
{
    QFont labelFont = font();
    labelFont.setBold(FLabelBold);
    FEditLabel->setFont(labelFont);
    PlaceLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    if (FEditLabel->parentWidget() != nullptr)
        FEditLabel->setVisible(true);
}

void TLabeledEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // Only an explicit hide takes the label along; a hidden window hides both anyway.
    if (isHidden())
        FEditLabel->setVisible(false);
}

void TLabeledEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        FEditLabel->setEnabled(isEnabled());
        break;
    case QEvent::FontChange:
        UpdateLabelFont();
        break;
    case QEvent::ParentChange:
        FEditLabel->setParent(parentWidget());
        PlaceLabel();
        FEditLabel->setVisible(parentWidget() != nullptr && !isHidden());
        break;
    default:
        break;
    }
}
