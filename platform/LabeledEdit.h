#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A single-line edit with its caption label above it: the label's bottom edge sits 3 pixels above the
// edit and follows it when the edit moves, shows, hides or is switched on or off. The label is a
// sibling in the same parent, so it is laid out where the edit is.
class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ LabelText WRITE setLabelText)
    Q_PROPERTY(bool labelBold READ LabelBold WRITE setLabelBold)

public:
    explicit TLabeledEdit(QWidget* parent = nullptr);
    ~TLabeledEdit() override;

    QLabel* EditLabel() const { return FEditLabel; }
    QString LabelText() const;
    void setLabelText(const QString& text);
    bool LabelBold() const { return FLabelBold; }
    void setLabelBold(bool bold);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceLabel();
    void UpdateLabelFont();

    QPointer<QLabel> FEditLabel;
    bool FLabelBold = false;
};
