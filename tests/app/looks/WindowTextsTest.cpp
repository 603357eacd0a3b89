// Every window's static texts, hints, fonts, places and sizes, as the program's windows are drawn.
#include "LooksFixture.h"

#include "platform/LabeledEdit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {
// Marks a number the test does not check. QRect keeps left, top, width and height as given, so
// At(Any, Any) reads back -1 for all four and each is skipped; a real coordinate of -1 can never
// be quoted.
constexpr int Any = -1;

// The font a quote expects of what shows its text. Each member left at its default is skipped, so
// NoFont checks nothing.
struct TFontQuote
{
    // Compared whole, case included, with the family the shown font reports.
    const char* Family = nullptr; // nullptr: not quoted
    // Compared with QFont::pointSize(), which reports -1 for a font sized in pixels; only Any
    // matches that, and Any is not checked.
    int Points = Any;
    // Read as a flag: any value other than Any and 1 expects a font that is not bold.
    int Bold = Any; // 0 regular, 1 bold
};

// One control as the program's design gives it; nullptr texts and Any numbers are not checked.
struct TQuote
{
    // Looked up by name among LooksTest::Windows(). A name not listed there gives no window, and
    // the row fails as "no such control".
    const char* Window;
    const char* Control; // "" for the window itself, whose size is its client area
    // nullptr skips the check, while "" demands an empty text, as for the frames whose caption is
    // empty by design.
    const char* Text;    // caption, label, frame title or window title
    // Compared with the control's tool tip; nullptr skips it.
    const char* Hint;
    // A window row leaves left and top at Any: Place reports a window's left and top as Any, so
    // any other number there would fail.
    QRect Place; // left, top, width, height; Any where not given
    TFontQuote Font;
};

// Verdana at 8 points with bold checked as off; V8B below is the same with bold checked as on.
const TFontQuote V8{"Verdana", 8, 0};
const TFontQuote V8B{"Verdana", 8, 1};
// Tahoma at 8 points, its weight left unchecked.
const TFontQuote T8{"Tahoma", 8, Any};
const TFontQuote NoFont{};
// The hint of the eye pictures in the main window, the database password dialogs and the new
// database dialog; the three item dialogs use EyeClickHint instead.
const char* const EyeHoldHint = "Lenyomva tartva az egér bal gombját megmutatja a jelszót";
const char* const EyeClickHint = "Rákattintva megmutatja a jelszót";

// Width and height default to Any, so At(10, 21) checks where a control sits but not its size.
QRect At(int left, int top, int width = Any, int height = Any)
{
    return {left, top, width, height};
}

// Controls whose place differs from the design, each with the reason, so that its caption shows whole
// with the fonts we ship (the caption fit test checks them).
const std::pair<const char*, const char*> Moved[] = {
    {"TItemAdd.LabeledEditPageName", "3 px lower: its label ran into the frame's caption"},
    {"TItemEdit.LabeledEditPageName", "3 px lower: its label ran into the frame's caption"},
    {"TItemErase.LabeledEditPageName", "1 px lower: its label ran into the frame's caption"},
    {"TSearch.CheckBoxWord", "5 px wider: \"Teljes egyezés\" was cut"},
    {"TSearch.CheckBoxCase", "6 px right and 7 px wider: \"Kis- és nagybetűk\" was cut"},
    {"TSearch.CheckBoxPasswords", "10 px wider, above the search button: three no longer fit in one row"},
};

// Rows with "" for the control quote the window: its title and client area. The unsaved-changes prompt keeps
// Enter and Space from answering by giving no button the focus, so it has no hidden "noOpt" button.
const TQuote Quotes[] = {
    {"TForm1", "", "Titokvar 3+", nullptr, At(Any, Any, 316, 354), NoFont},
    {"TForm1", "GroupBoxMain", "", nullptr, At(8, 8, 300, 321), V8},
    {"TForm1", "LabelComboBox1", "weboldal neve", nullptr, At(10, 21), V8B},
    {"TForm1", "ComboBox1", nullptr, "A weboldal neve", At(10, 40, 280), V8},
    {"TForm1", "LabeledEditURL", "weboldal címe", "A weboldal URL címe", At(10, 90, 280), V8B},
    {"TForm1", "LabeledEditName", "felhasználó név", "A weboldalhoz tartozó felhasználói név", At(10, 140, 280), V8B},
    {"TForm1", "LabelPWhint", "A jelszó vágólapra másolva", nullptr, At(58, 174), V8B},
    {"TForm1", "LabeledEditPass", "jelszó", "A weboldalhoz tartozó jelszó", At(10, 190, 230), V8B},
    {"TForm1", "ImageEye", nullptr, EyeHoldHint, At(246, 190, 19, 19), NoFont},
    {"TForm1", "ImageClipboard", nullptr, "Kattintásra a vágólapra másolja a jelszót", At(271, 190, 16, 16), NoFont},
    {"TForm1", "LabeledEditEmail", "e-mail", "A weboldalhoz megadott e-mail cím", At(10, 240, 280), V8B},
    {"TForm1", "LabeledEditComment", "megjegyzés", "Megjegyzések a weboldalhoz", At(10, 290, 280), V8B},
    {"TForm1", "LabelBottomVersion", "verzió: 3.0.0.0", nullptr, At(8, 335), V8},
    {"TForm1", "LabelPage", "- / -", nullptr, At(232, 335, 76, 13), V8B},

    {"Tdbpassform", "", "Adatbázis jelszó", nullptr, At(Any, Any, 233, 97), NoFont},
    {"Tdbpassform", "LabelDatabase", "Adatbázis:", nullptr, At(8, 8), V8B},
    {"Tdbpassform", "LabelDBname", nullptr, nullptr, At(78, 8, 147, 17), V8},
    {"Tdbpassform", "LabeledEditPass", "Jelszó", "Az adatbázis aktuális jelszava", At(8, 43, 194), V8B},
    {"Tdbpassform", "ImageEye", nullptr, EyeHoldHint, At(206, 44, 19, 19), NoFont},
    {"Tdbpassform", "LabelError", "", nullptr, At(8, 70, 90, 17), V8B},
    {"Tdbpassform", "ButtonOk", "&OK", nullptr, At(104, 67, 57, 25), T8},
    {"Tdbpassform", "ButtonMegse", "&Mégse", nullptr, At(168, 67, 57, 25), T8},

    {"TAboutBox", "", "Névjegy - Titokvar 3+", nullptr, At(Any, Any, 250, 207), {"Tahoma", 8, Any}},
    {"TAboutBox", "ProgramIcon", nullptr, "Titokvar+", At(Any, Any, 65, 57), NoFont},
    {"TAboutBox", "LabelProgramName", "Titokvar 3+", nullptr, At(Any, Any), {"Verdana", 10, 1}},
    {"TAboutBox", "LabelVersion", "verzió: 3.0.0.0 [HUN]", nullptr, At(Any, Any), V8B},
    {"TAboutBox", "LabelContent",
     "Ez a program a weboldalakon használt felhasználó nevek és jelszavak tárolására alkalmas. ", nullptr, At(Any, Any),
     NoFont},
    {"TAboutBox", "LabelAuthor", "Program szerzője: Kovács Gábor", nullptr, At(Any, Any), NoFont},
    {"TAboutBox", "LabelHonlap", "Honlap:", nullptr, At(Any, Any), NoFont},
    {"TAboutBox", "OKButton", "&OK", nullptr, At(Any, Any), NoFont},

    {"Tdbpasschange", "", nullptr, nullptr, At(Any, Any, 249, 210), {"Tahoma", 8, Any}},
    {"Tdbpasschange", "GroupBox1", "", nullptr, At(Any, Any), NoFont},
    {"Tdbpasschange", "LabeldbNameX", "Adatbázis:", nullptr, At(Any, Any), {nullptr, Any, 1}},
    {"Tdbpasschange", "LabeledEditOldPass", "Régi jelszó", "Az adatbázis aktuális jelszava", At(Any, Any), V8B},
    {"Tdbpasschange", "ImageEyeOld", nullptr, EyeHoldHint, At(Any, Any), NoFont},
    {"Tdbpasschange", "LabeledEditNewPass1", "Új jelszó 1", "Az új adatbázis jelszó", At(Any, Any), V8B},
    {"Tdbpasschange", "ImageEyeNew1", nullptr, EyeHoldHint, At(Any, Any), NoFont},
    {"Tdbpasschange", "LabeledEditNewPass2", "Új jelszó 2", "Az új adatbázis jelszó még egyszer", At(Any, Any), V8B},
    {"Tdbpasschange", "ImageEyeNew2", nullptr, EyeHoldHint, At(Any, Any), NoFont},
    {"Tdbpasschange", "LabelStatus", "", nullptr, At(Any, Any), {nullptr, Any, 1}},
    {"Tdbpasschange", "ButtonOk", "&OK", nullptr, At(Any, Any), NoFont},
    {"Tdbpasschange", "ButtonMegse", "&Mégse", nullptr, At(Any, Any), NoFont},

    {"TSearch", "", "Keresés", nullptr, At(Any, Any, 308, 354), NoFont},
    {"TSearch", "LabelSearch", "Keresés:", "A keresett kifejezés", At(4, 24, 223), NoFont},
    {"TSearch", "CheckBoxWord", "Teljes egyezés", "A keresett kifejezés megegyezik-e a bejegyzéssel", At(4, 56, 93, 17),
     NoFont},
    {"TSearch", "CheckBoxCase", "Kis- és nagybetűk", "Kis és nagyetűket különböztesse meg", At(100, 56, 106, 17),
     NoFont},
    {"TSearch", "ListView1", nullptr, "A keresés eredménye", At(1, 79, 299, 253), NoFont},
    {"TSearch", "ButtonCancel", "Mégse", nullptr, At(119, 120, 41, 25), NoFont},
    {"TSearch", "ButtonSearch", "&Keresés", "Keresés a megadott feltételek szerint", At(236, 22, 67, 25), NoFont},
    {"TSearch", "CheckBoxPasswords", "Jelszavakban is", "A keresett kifejezés megegyezik-e a bejegyzéssel",
     At(210, 56, 93, 17), NoFont},
    {"TSearch", "LabelStatus", "Keresés eredménye:", "A találatok száma", At(8, 338, 292), NoFont},

    {"TItemAdd", "", "Bejegyzés hozzáadása", nullptr, At(Any, Any, 305, 300), NoFont},
    {"TItemAdd", "GroupBox1", "", nullptr, At(8, 8, 289, 257), NoFont},
    {"TItemAdd", "LabeledEditPageName", "weblap neve", "A kiválasztott weboldal neve", At(8, 28, 273), V8B},
    {"TItemAdd", "LabeledEditURL", "weblap címe", "A kiválasztott weboldal címe", At(8, 68, 273), V8B},
    {"TItemAdd", "LabeledEditName", "felhasználó név", "A weboldalhoz tartozó felhasználó név", At(8, 108, 273), V8B},
    {"TItemAdd", "LabeledEditPass", "jelszó", "A weboldalhoz tartozó jelszó", At(8, 148, 251), V8B},
    {"TItemAdd", "LabeledEditEmail", "e-mail", "A weboldal regisztrálásakor megadott e-mail cím", At(8, 188, 273), V8B},
    {"TItemAdd", "LabeledEditComment", "megjegyzés", "A weboldalhoz tartozó megjegyzés", At(8, 228, 273), V8B},
    {"TItemAdd", "ImageEye", nullptr, EyeClickHint, At(262, 149, 19, 19), NoFont},
    {"TItemAdd", "OKBtn", "&OK", nullptr, At(Any, Any), NoFont},
    {"TItemAdd", "CancelBtn", "&Mégse", nullptr, At(Any, Any), NoFont},

    {"TItemEdit", "", "Bejegyzés módosítása", nullptr, At(Any, Any, 305, 300), NoFont},
    {"TItemEdit", "GroupBox1", "", nullptr, At(8, 8, 289, 257), NoFont},
    {"TItemEdit", "LabeledEditPageName", "weboldal neve", "A kiválasztott weboldal neve", At(8, 28, 273), V8B},
    {"TItemEdit", "LabeledEditURL", "weboldal címe", "A kiválasztott weboldal címe", At(8, 68, 273), V8B},
    {"TItemEdit", "LabeledEditName", "felhasználó név", "A weboldalhoz tartozó felhasználó név", At(8, 109, 273), V8B},
    {"TItemEdit", "LabeledEditPass", "jelszó", "A weboldalhoz tartozó jelszó", At(8, 149, 251), V8B},
    {"TItemEdit", "LabeledEditEmail", "e-mail", "A weboldal regisztrálásakor megadott e-mail cím", At(8, 189, 273),
     V8B},
    {"TItemEdit", "LabeledEditComment", "megjegyzés", "A weboldalhoz tartozó megjegyzés", At(8, 229, 273), V8B},
    {"TItemEdit", "ImageEye", nullptr, EyeClickHint, At(262, 150, 19, 19), NoFont},
    {"TItemEdit", "OKBtn", "&OK", nullptr, At(64, 271, 58, 25), NoFont},
    {"TItemEdit", "CancelBtn", "&Mégse", nullptr, At(181, 271, 58, 25), NoFont},

    {"TItemErase", "", "Bejegyzés törlésének jóváhagyása", nullptr, At(Any, Any, 266, 276), NoFont},
    {"TItemErase", "LabelSzoveg", "Valóban törlöd ezt a bejegyzést?", nullptr, At(8, 7, 249, 17), {nullptr, 10, 1}},
    {"TItemErase", "GroupBox1", "", nullptr, At(8, 24, 249, 217), NoFont},
    {"TItemErase", "LabeledEditPageName", "weboldal neve", "A kiválasztott weboldal neve", At(4, 30, 241, 17), NoFont},
    {"TItemErase", "LabeledEditURL", "weboldal címe", "A kiválasztott weboldal címe", At(4, 70, 241, 17), NoFont},
    {"TItemErase", "LabeledEditName", "felhasználó név", "A weboldalhoz tartozó felhasználó név", At(4, 110, 241, 17),
     NoFont},
    {"TItemErase", "LabeledEditPass", "jelszó", "A weboldalhoz tartozó jelszó", At(4, 150, 219, 17), NoFont},
    {"TItemErase", "LabeledEditEmail", "e-mail", "A weboldal regisztrálásakor megadott e-mail cím", At(4, 190, 241, 17),
     NoFont},
    {"TItemErase", "ImageEye", nullptr, EyeClickHint, At(226, 149, 19, 19), NoFont},
    {"TItemErase", "OKBtn", "&OK", nullptr, At(55, 247, 58, 25), NoFont},
    {"TItemErase", "CancelBtn", "&Mégse", nullptr, At(152, 247, 58, 25), NoFont},

    {"TNewDB", "", "Új adatbázis létrehozása", nullptr, At(Any, Any, 250, 190), NoFont},
    {"TNewDB", "GroupBox1", "", nullptr, At(8, 8, 233, 145), NoFont},
    {"TNewDB", "LabelPass1", "Az adatbázishoz jelszó szükséges", nullptr, At(3, 10, 227, 17), {"Verdana", 9, Any}},
    {"TNewDB", "LabeledEditPass1", "Jelszó", "Az új adatbázis jelszó", At(8, 50, 195), V8B},
    {"TNewDB", "ImageEye1", nullptr, EyeHoldHint, At(206, 51, 19, 19), NoFont},
    {"TNewDB", "LabeledEditPass2", "Jelszó még egyszer", "Az új adatbázis jelszó még egyszer", At(8, 90, 195), V8B},
    {"TNewDB", "ImageEye2", nullptr, EyeHoldHint, At(206, 91, 19, 19), NoFont},
    {"TNewDB", "LabelPasswordHint", "", nullptr, At(8, 120, 217, 17), V8B},
    {"TNewDB", "OKButton", "&OK", nullptr, At(96, 159, 57, 25), T8},
    {"TNewDB", "CancelBtn", "&Mégse", nullptr, At(183, 159, 58, 25), T8},

    {"Tdbchanged", "", "Adatbázis változás", nullptr, At(Any, Any, 251, 123), NoFont},
    {"Tdbchanged", "LabelFigyelem", "Figyelem!", nullptr, At(8, 8, 235, 19), {"Verdana", 10, 1}},
    {"Tdbchanged",
     "LabelSzoveg",
     "Az adatbázis megváltozott. Ha most nem mented, akkor az eddigi változások elvesznek. Szeretnéd most menteni "
     "az adatbázist?",
     nullptr,
     At(8, 32, 235, 55),
     {"Verdana", 8, Any}},
    {"Tdbchanged", "ButtonIgen", "&Igen", "Az adatbázis mentése az aktuális néven", At(57, 93, 49, 25), T8},
    {"Tdbchanged", "ButtonNem", "&Nem", nullptr, At(153, 93, 49, 25), T8},

    {"TOptions", "", nullptr, nullptr, At(Any, Any, 321, 158), V8},
    {"TOptions", "RadioGroup1", "Utoljára használt adatbázis automatikus megnyitása", nullptr, At(Any, Any), V8},
    {"TOptions", "RadioButtonIgen", "Igen", nullptr, At(Any, Any), V8},
    {"TOptions", "RadioButtonNem", "Nem", nullptr, At(Any, Any), V8},
    {"TOptions", "RadioButtonDefault", "Alapértelmezett adatbázis megnyitása", nullptr, At(Any, Any), V8},
    {"TOptions", "ButtonTalloz", "Tallóz", nullptr, At(Any, Any), V8},
    {"TOptions", "ButtonOK", "OK", nullptr, At(Any, Any), V8},
    {"TOptions", "ButtonMegse", "Mégse", nullptr, At(Any, Any), V8},
};

// The text a control shows: a window's title, a frame's caption, a field's label, a label's or button's text.
QString ShownText(QWidget* control)
{
    // A window's quoted text is its title, whatever class it is.
    if (control->isWindow())
        return control->windowTitle();
    // A labeled field is quoted by its label's text, not by what is typed in it.
    if (auto* field = qobject_cast<TLabeledEdit*>(control))
        return field->LabelText();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    // Push buttons, check boxes and radio buttons all land here; the text keeps the & that marks a
    // shortcut, as in "&OK".
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    // Any other control shows no text here, so a quote with a non-empty text fails for it.
    return {};
}

// The font of what shows the quoted text: a field's label is in bold where its contents are not.
QFont ShownFont(QWidget* control)
{
    // The label's own font, which is what the V8B rows check; the field's font is not looked at.
    if (auto* field = qobject_cast<TLabeledEdit*>(control))
        return field->EditLabel()->font();
    return control->font();
}

// A window's client area; the main window's lies below its menu bar.
QRect Place(QWidget* control)
{
    // Tested before isWindow, which also holds for the main window: the TForm1 row's 316 x 354 is
    // the central widget's size, not the whole window's.
    if (auto* form = qobject_cast<TForm1*>(control))
        return QRect(QPoint(Any, Any), form->centralWidget()->size());
    // Left and top come back as Any, so a window row with left and top at Any checks only width
    // and height.
    if (control->isWindow())
        return QRect(QPoint(Any, Any), control->size());
    // Relative to the parent widget, so a control inside a frame is placed from the frame's
    // corner, not the window's.
    return control->geometry();
}

// Matches the whole "Window.Control" name against Moved; a window row's name ends in a dot and
// never matches.
bool IsMoved(const QString& name)
{
    return std::any_of(std::begin(Moved), std::end(Moved),
                       [&](const auto& moved) { return name == QLatin1String(moved.first); });
}
} // namespace

// Each row has its text, hint and font checked first. Only its place is skipped for a control
// listed in Moved, so a moved control's captions and fonts are still held to the design.
TEST_F(LooksTest, EveryWindowShowsItsTextsHintsFontsAndPlaces)
{
    for (const TQuote& quote : Quotes) {
        // Builds "Window.Control", the form Moved uses; for a window row it ends in the dot.
        const QString name = QString::fromUtf8(quote.Window) + QLatin1Char('.') + QString::fromUtf8(quote.Control);
        SCOPED_TRACE(name.toStdString());
        QWidget* window = Window(quote.Window);
        // findChild searches every depth below the window, so a control inside a frame is found by
        // its name alone; an empty control name picks the window itself.
        QWidget* control = window == nullptr || *quote.Control == '\0'
                               ? window
                               : window->findChild<QWidget*>(QLatin1String(quote.Control));
        // A missing window or control fails this row only; the loop goes on with the other rows.
        if (control == nullptr) {
            ADD_FAILURE() << "no such control";
            continue;
        }
        if (quote.Text != nullptr) {
            EXPECT_EQ(ShownText(control), QString::fromUtf8(quote.Text));
        }
        if (quote.Hint != nullptr) {
            EXPECT_EQ(control->toolTip(), QString::fromUtf8(quote.Hint));
        }
        // Taken once: all three font checks below read this font.
        const QFont font = ShownFont(control);
        if (quote.Font.Family != nullptr) {
            EXPECT_EQ(font.family(), QLatin1String(quote.Font.Family));
        }
        if (quote.Font.Points != Any) {
            EXPECT_EQ(font.pointSize(), quote.Font.Points);
        }
        if (quote.Font.Bold != Any) {
            EXPECT_EQ(font.bold(), quote.Font.Bold == 1);
        }
        if (IsMoved(name))
            continue;
        const QRect place = Place(control);
        // Unpacked into arrays so that one loop checks all four numbers and a failure names which
        // one by index: 0 left, 1 top, 2 width, 3 height.
        const int expected[] = {quote.Place.left(), quote.Place.top(), quote.Place.width(), quote.Place.height()};
        const int actual[] = {place.left(), place.top(), place.width(), place.height()};
        for (int i = 0; i < 4; ++i) {
            // At(10, 40, 280) leaves height at Any, so for TForm1.ComboBox1 only indexes 0 to 2
            // are compared.
            if (expected[i] != Any) {
                EXPECT_EQ(actual[i], expected[i]) << "left, top, width, height: " << i;
            }
        }
    }
}

// Checks the search results' header texts and their widths in pixels, column by column from left
// to right.
TEST_F(LooksTest, SearchResultsHaveTheirColumnTitlesAndWidths)
{
    // The results list is a QTableView, reached through the Search window's member.
    const QTableView* list = windows->Search->ListView1;
    const std::pair<const char*, int> columns[] = {
        {"Találat", 115}, {"Oldal", 36}, {"Helye", 95}, {"Weboldal neve", 200}};
    // An assertion, not an expectation: with another column count the loop below would ask for
    // headers the model does not have.
    ASSERT_EQ(list->model()->columnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        // headerData with no role given reads the display text of the column's title.
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[column].first));
        // The title is streamed so that a width failure names its column.
        EXPECT_EQ(list->columnWidth(column), columns[column].second) << columns[column].first;
    }
}
