#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package as a player of RELEASE gets it: installed with apt into a clean root file system
# of that release, started (--version, and the splash on an X server), then purged, which must
# leave no file behind.
# Usage: check-installed.sh RELEASE BASE_ROOT DEB
#   BASE_ROOT is the release's clean root file system (made by scripts/chroot.sh where missing,
#   never changed); each run works on a copy of it. Packages apt downloads are kept beside it.
set -euo pipefail

release=$1 base=$2 deb=$3
version=$(dpkg-deb -f "$deb" Version)
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
archives=$base.archives
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$scripts/chroot.sh" "$release" "$base"
cp -a "$base" "$work/root"
mkdir -p "$archives"
cp "$deb" "$work/root/root/"
echo "Installing $(basename "$deb") into a clean Debian $release"

TOBRELLA_APT_ARCHIVES=$archives "$scripts/chroot.sh" "$release" "$work/root" -- bash -euo pipefail -c '
  deb=/root/$1 version=$2
  export DEBIAN_FRONTEND=noninteractive
  apt-get -qq update
  # What the package needs and recommends, and an X server to show the splash on, come first:
  # the files the package itself brings and takes away are then all that changes.
  apt-get -qq install -y xvfb xauth x11-utils >/dev/null
  apt-get -qq satisfy -y "$(dpkg-deb -f "$deb" Depends)" >/dev/null
  apt-get -qq satisfy -y "$(dpkg-deb -f "$deb" Recommends)" >/dev/null
  files() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
      -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \
      -o -path /root \) -prune -o -print | sort
  }
  files >/root/before
  apt-get -qq install -y "$deb" >/dev/null
  installed=$(dpkg-query -W -f="\${Status} \${Version}" tobrella)
  [ "$installed" = "install ok installed $version" ] || { echo "FAIL: tobrella is $installed"; exit 1; }

  said=$(/usr/games/tobrella --version)
  [ "$said" = "tobrella $version" ] || { echo "FAIL: --version says \"$said\""; exit 1; }
  echo "--version: $said"

  # The splash, a window of the class Tobrella, on an X server of its own.
  xvfb-run --auto-servernum bash -c "
    /usr/games/tobrella & game=\$!
    for _ in \$(seq 100); do
      if xwininfo -root -tree | grep -q \"(\\\"tobrella\\\" \\\"Tobrella\\\")\"; then
        xwininfo -root -tree | grep \"Tobrella\"
        kill \$game; exit 0
      fi
      sleep 0.1
    done
    echo \"FAIL: no window of the game within 10 s\"; kill \$game; exit 1"

  apt-get -qq purge -y tobrella >/dev/null
  files >/root/after
  if ! diff /root/before /root/after; then
    echo "FAIL: apt purge left the files above behind (> left, < removed)"
    exit 1
  fi
  echo "apt purge left no file behind"
' check-installed "$(basename "$deb")" "$version"
echo "The package installs, starts and purges cleanly on Debian $release"
