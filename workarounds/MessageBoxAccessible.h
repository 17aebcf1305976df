// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes as screen readers read them. Orca 48 (Debian 13) reads a box's description,
// except where it reads the box as the box becomes active before the focus is in it, as for a
// box that replaced another at once: then its text, or a label of three words or more, which
// "New game?" is not. Orca 43 (Debian 12) reads the description, and takes no text of an alert.
// So every box is an alert whose text is its description, read alike by both; no version is
// checked, as the program cannot know which screen reader listens.

namespace tobrella::workarounds {

// Once, at start-up: every QMessageBox made afterwards is an alert whose text is its description.
void InstallMessageBoxAccessible();

} // namespace tobrella::workarounds
