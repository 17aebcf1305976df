#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that one of the Makefile's targets needs:
#
#   install-deps.sh [--download-only] run|check|test|bench|package
#
#   run      building and starting the game: compiler, CMake, Qt's development packages and
#            tools, and the fonts and plugins the game shows itself with
#   check    run's, and the tests that need no desktop (GoogleTest, the catalogue and manual page
#            checks, the fonts of every shipped language)
#   test     check's, and the desktops, the screen reader, the packaging checkers and the tools
#            that make the other Debian releases' root file systems
#   bench    run's, and Google Benchmark with the X server it measures start-up on
#   package  run's, and what CPack's Debian generator calls
#
# Idempotent: packages already present are left alone, and apt is not touched at all when
# nothing is missing. With --download-only, the missing packages are only fetched into apt's
# cache, for a later run to install.
set -euo pipefail

download_only=()
if [ "${1:-}" = --download-only ]; then
  download_only=(--download-only)
  shift
fi

run=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  gettext scdoc # the desktop files' catalogues and the manual page, built with the game
  libxcb1-dev libwayland-dev plasma-wayland-protocols libcanberra-dev # workarounds/
  qt6-wayland # native in Wayland sessions
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core # the splash's faces, and Hebrew's
)
check=(
  "${run[@]}"
  libgtest-dev libgmock-dev googletest python3 clang-format
  # the benchmarks, compiled with the tests so that they keep building
  libbenchmark-dev libx11-dev libxtst-dev
  libxkbcommon-dev # the Wayland tests' keyboard
  man-db groff-base
  appstream # the metainfo's translation rules, which the catalogue check reads
  fonts-noto-cjk # Japanese, Korean and Chinese
  locales-all # the German locale the tests play in, generated as on a German player's machine
)
package=("${run[@]}" dpkg-dev file) # what CPack's Debian generator calls
test=(
  "${check[@]}"
  "${package[@]}"
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick gdb
  openbox xfwm4 metacity
  mutter kwin-x11 kwin-style-breeze gnome-shell
  at-spi2-core dbus-daemon python3-gi python3-pyatspi gir1.2-atspi-2.0
  # speech-dispatcher 0.12 (Debian 13) starts the espeak-ng module, which Debian recommends, as
  # a fallback, and where it is missing now and then dies of SIGPIPE as it starts
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  desktop-file-utils lintian
  sway grim xwayland kwin-wayland
  libcanberra-pulse sound-theme-freedesktop pulseaudio pulseaudio-utils
  mmdebstrap # the other Debian releases' root file systems (scripts/chroot.sh)
)
# KWin 6 (Debian 13) on X11 takes Alt+F4 and its other shortcuts from a daemon that Plasma starts
# beside it and Debian ships apart; KWin 5.27 (Debian 12) has D-Bus start kglobalaccel5.
if ! grep -qx 'VERSION_CODENAME=bookworm' /etc/os-release; then
  test+=(kglobalacceld)
fi
bench=("${run[@]}" libbenchmark-dev libx11-dev libxtst-dev xvfb python3)

case ${1:-} in
  run | check | test | bench | package) declare -n packages=$1 ;;
  *)
    echo "Usage: $0 [--download-only] run|check|test|bench|package" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

# sudo drops the environment: the front end is named on its command line.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  echo "Installing Debian packages needs root: sudo may ask for your password."
  as_root=(sudo "${as_root[@]}")
fi

if [ "${#download_only[@]}" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
else
  echo "Downloading ${#missing[@]} packages and what they need"
fi
# Another install running at the same time (a second checkout's tests, say) holds dpkg's lock:
# wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${lock[@]}" update -qq
"${as_root[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${download_only[@]}" \
  "${missing[@]}"
