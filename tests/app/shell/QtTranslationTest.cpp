/*
 * Checks that once Qt's translation is installed, Qt's own file-dialog and standard-button texts
 * come back translated, and that a real button box shows the translated Cancel label. Afterwards
 * it uninstalls and frees every translator the application owns.
 */
#include "app/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {
// Qt's own windows in Hungarian once the translation is in; taken out again for the other tests.
TEST(QtTranslation, FileDialogsAndStandardButtonsSpeakHungarian)
{
    // ASSERT ends the test here, so the translation checks below never run against an untranslated
    // application.
    ASSERT_TRUE(InstallQtTranslation()) << "Qt's Hungarian translation (qtbase_hu) is missing";
    const std::pair<const char*, const char*> texts[] = {
        {"QFileDialog", "Look in:"},  {"QFileDialog", "File &name:"},
        {"QFileDialog", "Save As"},   {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QPlatformTheme", "Cancel"},
    };
    for (const auto& [context, english] : texts) {
        // Lookups use Qt's own context and source-text pairs, the same keys Qt's widgets use for
        // these strings.
        const QString shown = QCoreApplication::translate(context, english);
        EXPECT_FALSE(shown.isEmpty()) << english;
        // A lookup with no match returns the source text, so a result that differs from the
        // English proves the catalogue supplied it.
        EXPECT_NE(shown, QString::fromUtf8(english));
    }
    // A live button box shows that Qt's widgets really pick the translation up, not only direct
    // translate() calls.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(),
              QCoreApplication::translate("QPlatformTheme", "Cancel"));

    // Only translators parented to the application object are found. Removing and deleting them
    // lets later tests in the same process see Qt's English texts again.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
} // namespace
