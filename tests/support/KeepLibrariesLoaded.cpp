// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into every program that the sanitized tests start: dlclose leaves the library
// loaded.
//
// LeakSanitizer looks for leaks as a program ends, after the libraries it unloaded on the way are
// gone. A block that only such a library's own variables held then counts as leaked, from
// "<unknown module>", which no suppression can name. Mesa 22.3 (Debian 12) does that on AMD Zen
// processors: Qt's Wayland plugin ends its EGL display as the game ends, Mesa unloads its driver
// with it, and the driver's record of the processor's L3 caches is a block it never frees. Kept
// loaded, such a library still holds its blocks, and one it leaks is reported under its name.
extern "C" int dlclose(void* /*library*/) {
    return 0;
}
