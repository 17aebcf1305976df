// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/Translations.h"
#include "platform/Translated.h"
#include "platform/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace tobrella::app {
namespace {

using platform::kProgramName;
using platform::kRelease;
using platform::Text;
using platform::Translatable;
using platform::Translated;

//: The first lines of --help, under the usage line.
constexpr Text kDescription = Translatable(
    "CommandLine", "Tobrella, four in a row for two players.\n"
                   "Qt's standard options, such as -platform and -style, work as well.");
//: --help's description of the option --help.
constexpr Text kHelpOption = Translatable("CommandLine", "Shows this help and exits.");
//: --help's description of the option --version.
constexpr Text kVersionOption = Translatable("CommandLine", "Shows the version and exits.");
//: A mistake on the command line: %1 is a word given that the game does not take.
constexpr Text kUnexpectedArgument = Translatable("CommandLine", "Unexpected argument '%1'.");
//: The one line on standard error after a mistake on the command line: %1 is the program's
//: name, %2 the mistake, a sentence such as "Unknown option 'x'." from Qt's catalogue.
constexpr Text kMistakeLine = Translatable("CommandLine", "%1: %2 See '%1 --help'.\n");

// The game's own options: the one list that the parser reads and the help shows. Built once the
// player's language is installed, as the descriptions are read when it is built.
class GameOptions {
public:
    GameOptions() {
        parser.setApplicationDescription(Translated(kDescription));
        // Qt's own options are single-dash words (-platform, -style); read them alike.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }

    // Returns the exit status when the arguments hold a mistake, after saying so.
    std::optional<int> Mistake(bool understood) const {
        if (!understood) {
            return Fail(parser.errorText());
        }
        if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty()) {
            return Fail(Translated(kUnexpectedArgument).arg(stray.first()));
        }
        return std::nullopt;
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  Translated(kHelpOption)};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     Translated(kVersionOption)};

private:
    static int Fail(const QString& mistake) {
        const QString line = Translated(kMistakeLine);
        std::fputs(qPrintable(line.arg(QString::fromLatin1(kProgramName), mistake)), stderr);
        return EXIT_FAILURE;
    }
};

} // namespace

std::optional<int> AnswerCommandLine(int& argc, char** argv) {
    // The usual start names nothing, and loads nothing here.
    if (argc < 2) {
        return std::nullopt;
    }
    // The help and the mistakes speak the player's language, which needs an application object;
    // this one opens no display. The usage line names the program as it was called, which the
    // parser takes from it too.
    const QCoreApplication application(argc, argv);
    const Translations translations(QLocale::system().uiLanguages());
    GameOptions options;
    const bool understood = options.parser.parse(QCoreApplication::arguments());
    // Asked for, the help and the version come first, whatever else is on the line.
    if (options.parser.isSet(options.help)) {
        std::fputs(qPrintable(options.parser.helpText()), stdout);
        return EXIT_SUCCESS;
    }
    if (options.parser.isSet(options.version)) {
        std::printf("%s %s\n", kProgramName, kRelease);
        return EXIT_SUCCESS;
    }
    if (!options.parser.unknownOptionNames().isEmpty()) {
        return std::nullopt;
    }
    return options.Mistake(understood);
}

std::optional<int> CheckLeftoverArguments(const QStringList& arguments) {
    GameOptions options;
    const bool understood = options.parser.parse(arguments);
    return options.Mistake(understood);
}

} // namespace tobrella::app
