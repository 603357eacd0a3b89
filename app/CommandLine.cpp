/*
 * Answers the terminal options "--help", "-h" and "--version" before the program starts, and turns
 * the rest of the command line into a Qt string list for the program. Only the first argument is
 * looked at for these options; any other first argument leaves the start to go on as usual. The
 * exit code reports whether the text reached its stream.
 */
#include "app/CommandLine.h"

#include "app/AppInfo.h"

#include <cstring>

namespace {
enum class TTerminalOption
{
    None,
    Help,
    Version,
};

// Exact spellings only, as terminal programs take them; "--debug" is the one option of any case.
TTerminalOption TerminalOption(const char* argument)
{
    // A byte-exact comparison, so "--HELP" or "--Help" is not an option and goes on to the program
    // as a file name.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
        return TTerminalOption::Help;
    if (std::strcmp(argument, "--version") == 0)
        return TTerminalOption::Version;
    return TTerminalOption::None;
}
} // namespace

const char* UsageText()
{
    return "Használat: titokvar [ADATBÁZIS]\n"
           "          titokvar --debug\n"
           "          titokvar --help | --version\n"
           "\n"
           "Titokvar 3+: jelszókezelő. Weboldalak felhasználó neveit és jelszavait tárolja\n"
           "egy titkosított .tvx adatbázisfájlban.\n"
           "\n"
           "  ADATBÁZIS    megnyitja ezt az adatbázist (a jelszavát kéri); argumentum nélkül\n"
           "               az alapértelmezett adatbázist, ha a beállítások ezt kérik\n"
           "  --debug      megjeleníti a rejtett \"ieTXT\" menüt (szöveges export és import);\n"
           "               kis- és nagybetű nem számít\n"
           "  -h, --help   kiírja ezt a súgót, és kilép\n"
           "  --version    kiírja a program verzióját, és kilép\n"
           "\n"
           "Csak az első argumentum számít. Ha a program már fut, az új indítás csak előre\n"
           "hozza az ablakát, és kilép: a megadott fájlt nem nyitja meg. A \"--help\" nevű\n"
           "fájl így nyitható meg: titokvar ./--help\n"
           "\n"
           "Részletek: man titokvar\n";
}

std::optional<int> AnswerTerminalOptions(int argc, const char* const argv[], std::ostream& out)
{
    // With argc 1 only the program name is present, so there is nothing to answer.
    if (argc < 2)
        return std::nullopt;
    switch (TerminalOption(argv[1])) {
    case TTerminalOption::None:
        // A database path or "--debug" comes here; the caller then starts the program normally.
        return std::nullopt;
    case TTerminalOption::Help:
        out << UsageText();
        break;
    case TTerminalOption::Version:
        // One line: the title, a space and the version text.
        out << (AppInfo::Title() + QStringLiteral(" ") + AppInfo::VersionText()).toStdString() << '\n';
        break;
    }
    // Flushing first makes a failed write of buffered text show in the stream state before good()
    // is tested.
    out.flush();
    // A text that did not arrive (a full disk, a closed pipe) is a failure, as with any terminal program.
    return out.good() ? 0 : 1;
}

QStringList ProgramArguments(int argc, const char* const argv[])
{
    QStringList arguments;
    // Starts at 1 to skip the program name; with argc 1 the list stays empty.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]); // as Qt itself reads a command line
    return arguments;
}
