#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package as a player of RELEASE gets it: installed with apt into a clean root file system
# of that release, started (--version, and the splash on an X server), then purged, which must
# leave no file behind (installed-package.sh, run inside).
# Usage: check-installed.sh RELEASE BASE_ROOT DEB
#   BASE_ROOT is the release's clean root file system (made by scripts/chroot.sh where missing,
#   never changed); each run works on a copy of it. Packages apt downloads are kept beside it.
set -euo pipefail

release=$1 base=$2 deb=$3
here=$(cd "$(dirname "$0")" && pwd)
archives=$base.archives
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/../../scripts/chroot.sh" "$release" "$base"
cp -a "$base" "$work/root"
mkdir -p "$archives"
cp "$deb" "$here/installed-package.sh" "$work/root/root/"
echo "Installing $(basename "$deb") into a clean Debian $release"
TOBRELLA_APT_ARCHIVES=$archives "$here/../../scripts/chroot.sh" "$release" "$work/root" -- \
  /root/installed-package.sh "/root/$(basename "$deb")"
echo "The package installs, starts and purges cleanly on Debian $release"
