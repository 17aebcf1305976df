#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a clean root file system of a release (check-installed.sh copies this script there):
# installs the package with apt, starts it, purges it, and checks that the purge left no file.
# Usage: installed-package.sh DEB | installed-package.sh --splash (under an X server)
set -euo pipefail

# The splash: a window of the class Tobrella shown on the X server within 10 s.
if [ "$1" = --splash ]; then
  /usr/games/tobrella &
  game=$!
  for _ in $(seq 100); do
    for window in $(xwininfo -root -tree | awk '/\("tobrella" "Tobrella"\)/ { print $1 }'); do
      if xwininfo -id "$window" | grep -q IsViewable; then
        echo "shown: $(xwininfo -id "$window" | grep -E 'xwininfo|geometry' | tr -s ' ' | tr '\n' ' ')"
        kill "$game"
        exit 0
      fi
    done
    sleep 0.1
  done
  echo "FAIL: no window of the game shown within 10 s"
  kill "$game"
  exit 1
fi

deb=$1
version=$(dpkg-deb -f "$deb" Version)
export DEBIAN_FRONTEND=noninteractive
apt() { # apt-get, its chatter kept unless it fails
  apt-get -qq "$@" >/root/apt.log 2>&1 || {
    cat /root/apt.log
    echo "FAIL: apt-get $*"
    exit 1
  }
}
files() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
    -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \
    -o -path /root \) -prune -o -print | sort
}

apt update
# What the package needs and recommends, and an X server to show the splash on, come first:
# the files the package itself brings and takes away are then all that changes.
apt install -y xvfb xauth x11-utils
apt satisfy -y "$(dpkg-deb -f "$deb" Depends)"
apt satisfy -y "$(dpkg-deb -f "$deb" Recommends)"
files >/root/before

apt install -y "$deb"
installed=$(dpkg-query -W -f='${Status} ${Version}' tobrella)
[ "$installed" = "install ok installed $version" ] || {
  echo "FAIL: tobrella is $installed"
  exit 1
}
said=$(/usr/games/tobrella --version)
[ "$said" = "tobrella $version" ] || {
  echo "FAIL: --version says \"$said\""
  exit 1
}
echo "--version: $said"
xvfb-run --auto-servernum "$0" --splash

apt purge -y tobrella
files >/root/after
if ! diff /root/before /root/after; then
  echo "FAIL: apt purge left the files above behind (> left, < removed)"
  exit 1
fi
echo "apt purge left no file behind"
