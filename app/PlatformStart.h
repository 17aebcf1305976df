// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object's construction, where Qt starts its window-system platform. When Qt
// can start none, as when no display can be opened, it prints its warnings and a fatal error and
// aborts; the game takes that for a mistake like one on the command line: one line on standard
// error in the player's language, status 1, before any window.

#include "app/Application.h"

#include <memory>

namespace tobrella::app {

// After ChooseQtPlatform. Qt's messages during the construction are held back and passed on
// once it has succeeded, so that a start that fails prints the game's line alone.
std::unique_ptr<Application> StartApplication(int& argc, char** argv);

} // namespace tobrella::app
