// What a screen reader calls each control a person reaches with the keyboard or uses with the pointer, in
// every window of the program.
#include "support/ProgramFixture.h"

#include <QAccessible>
#include <QApplication>

namespace {
// Its accessible name, or else the name of the label that names it (a buddy).
QString SpokenName(QWidget* widget)
{
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
    if (control == nullptr)
        return {};
    QString name = control->text(QAccessible::Name);
    for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
        if (name.isEmpty())
            name = label->text(QAccessible::Name);
    }
    return name;
}

// Reached with the keyboard, or pointed at for its hint (the pictures).
bool UsedByAPerson(QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0 || !widget->toolTip().isEmpty();
}

// "TForm1 > GroupBoxMain/ComboBox1 (TSortableComboBox)", a line for each nameless control of the program's
// windows.
std::string NamelessControls()
{
    QStringList nameless;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (UsedByAPerson(widget) && SpokenName(widget).isEmpty())
                nameless << window->objectName() + QStringLiteral(" > ") + widget->parentWidget()->objectName() +
                                QLatin1Char('/') + widget->objectName() + QStringLiteral(" (") +
                                QLatin1String(widget->metaObject()->className()) + QLatin1Char(')');
        }
    }
    return nameless.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProgramTest, EveryControlHasTheNameItsLabelOrHintGivesWithAndWithoutADatabase)
{
    EXPECT_EQ(NamelessControls(), "");
    OpenWith({MakeEntry(QStringLiteral("alfa"))});
    EXPECT_EQ(NamelessControls(), "");
}
} // namespace
