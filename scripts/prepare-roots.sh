#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the root file systems that RELEASE... will need where they are missing, as root:
#
#   prepare-roots.sh LOG CHROOTS HERE RELEASE...
#
# Each release gets its clean root (CHROOTS/RELEASE-clean), which the package check installs
# into. A release other than HERE, this machine's, is tested in a root of its own
# (CHROOTS/RELEASE): a copy of the clean one, since both start as the same new machine, with the
# packages its set-up will install downloaded into it (scripts/install-deps.sh --download-only).
# What it prints goes to LOG; should it fail, LOG is shown on standard error at once, rather
# than when the suite that runs meanwhile is done.
set -euo pipefail
cd "$(dirname "$0")/.."

log=$1 chroots=$2 here=$3
shift 3

exec 3>&2 >"$log" 2>&1
trap 'status=$?
  if [ "$status" -ne 0 ]; then
    { echo "=== Making the root file systems failed (status $status) ==="; cat "$log"; } >&3
  fi' EXIT

for release in "$@"; do
  scripts/chroot.sh "$release" "$chroots/$release-clean"
  [ "$release" != "$here" ] || continue
  root=$chroots/$release
  if [ ! -x "$root/usr/bin/make" ]; then
    rm -rf "$root" "$root.new"
    cp -a "$chroots/$release-clean" "$root.new"
    mv "$root.new" "$root"
  fi
  scripts/chroot.sh "$release" "$root" -- bash -c "$(cat scripts/install-deps.sh)" \
    install-deps.sh --download-only test
done
