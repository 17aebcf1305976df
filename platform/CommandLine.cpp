// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLine.h"

#include "platform/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace tobrella::platform {
namespace {

QString Translate(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

// The game's own options: the one list that the parser reads and the help shows.
class GameOptions {
public:
    GameOptions() {
        parser.setApplicationDescription(
            Translate("Tobrella, four in a row for two players.\n"
                      "Qt's standard options, such as -platform and -style, work as well."));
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
            return Fail(Translate("Unexpected argument '%1'.").arg(stray.first()));
        }
        return std::nullopt;
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  Translate("Shows this help and exits.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     Translate("Shows the version and exits.")};

private:
    static int Fail(const QString& mistake) {
        const QString line = Translate("%1: %2 See '%1 --help'.\n");
        std::fputs(qPrintable(line.arg(QString::fromLatin1(kProgramName), mistake)), stderr);
        return EXIT_FAILURE;
    }
};

} // namespace

std::optional<int> AnswerCommandLine(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    GameOptions options;
    const bool understood = options.parser.parse(arguments);
    // Asked for, the help and the version come first, whatever else is on the line.
    if (options.parser.isSet(options.help)) {
        // The usage line names the program as it was called, which the parser takes from the
        // application object; this one opens no display.
        const QCoreApplication application(argc, argv);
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

} // namespace tobrella::platform
