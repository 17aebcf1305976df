#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: packages already present are left alone, and apt is not touched
# at all when nothing is missing. With --download-only, the missing packages are
# only fetched into apt's cache, for a later run to install.
set -euo pipefail

download_only=()
if [ "${1:-}" = --download-only ]; then
  download_only=(--download-only)
fi

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick python3 gdb
  openbox xfwm4 metacity
  mutter kwin-x11 kwin-style-breeze gnome-shell
  libx11-dev libxtst-dev libxcb1-dev
  at-spi2-core dbus-daemon python3-gi python3-pyatspi gir1.2-atspi-2.0
  # speech-dispatcher 0.12 (Debian 13) starts the espeak-ng module, which Debian recommends, as
  # a fallback, and where it is missing now and then dies of SIGPIPE as it starts
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-noto-cjk
  desktop-file-utils appstream dpkg-dev lintian
  scdoc man-db groff-base
  clang-format
  sway grim qt6-wayland libwayland-dev libxkbcommon-dev
  xwayland kwin-wayland plasma-wayland-protocols
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop pulseaudio pulseaudio-utils
  locales-all # the German locale the tests play in, generated as on a German player's machine
  mmdebstrap # the other Debian releases' root file systems (scripts/chroot.sh)
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

if [ "${#download_only[@]}" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
else
  echo "Downloading ${#missing[@]} packages and what they need"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install running at the same time (a second checkout's tests, say) holds dpkg's lock:
# wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=900)
"${as_root[@]}" apt-get "${lock[@]}" update -qq
"${as_root[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${download_only[@]}" \
  "${missing[@]}"
