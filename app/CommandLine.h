// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's command line. QApplication needs a display, so --help, --version and stray
// arguments are answered before it exists; options Qt knows (-platform, -style, ...) are left
// for QApplication to take, and whatever is left after that ends the program with one line on
// standard error, before any window opens.

#include <QStringList>

#include <optional>

namespace tobrella::app {

// Before QApplication. Returns the exit status when the program ends here: after the help or
// the version, or after a mistake that no Qt option explains, both in the player's language;
// nothing when QApplication comes next. An option the game does not know may be Qt's, so it
// waits for CheckLeftoverArguments.
std::optional<int> AnswerCommandLine(int& argc, char** argv);

// After QApplication has taken out the options it knows, with the player's language installed:
// anything left is a mistake. Returns the exit status when the program ends here, nothing when
// the game starts.
std::optional<int> CheckLeftoverArguments(const QStringList& arguments);

} // namespace tobrella::app
