#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test suite on each Debian release that players run: test-releases.sh RELEASE...
#
# A release that this machine runs is tested here; any other in a root file system of its own
# (scripts/chroot.sh), kept between runs in $TOBRELLA_CHROOTS and made anew where missing. There
# the checkout is copied in and the README's own command runs, `make test RELEASE=<release>`,
# so that its set-up (scripts/install-deps.sh) is shown to work on a new machine of that
# release. What runs where:
#
#   bookworm (Debian 12)  the whole suite, as shipped and under the sanitizers
#   trixie   (Debian 13)  the whole suite as shipped: real desktops, Orca and the package
#   sid      (unstable)   the build and every test that needs no desktop
#
# After each release's suite, its package is installed into a clean root file system of the
# same release, started, and purged (tests/package/check-installed.sh).
#
# The root file systems still missing are made while this machine's suite runs
# (scripts/prepare-roots.sh): that work waits mostly on the network, and runs at the lowest
# priority so as not to slow the desktops under test.
#
# Only the root file systems need root: making them, entering them, installing the package into
# a clean one. Run by another user, those steps go through sudo, asked for once at the start.
set -uo pipefail
cd "$(dirname "$0")/.."

chroots=${TOBRELLA_CHROOTS:-/var/cache/tobrella/chroots}
# Every release's build and tests, in its root too.
export JOBS=${JOBS:-$(nproc)}

# This machine's release: unstable's os-release names the next release (forky), its
# debian_version says sid.
this_release() {
  if grep -q '/sid$' /etc/debian_version 2>/dev/null; then
    echo sid
  else
    (. /etc/os-release && echo "${VERSION_CODENAME:-unknown}")
  fi
}

qt_version() { # [ROOT]
  dpkg-query --admindir="${1:-}/var/lib/dpkg" -W -f='${Version}\n' libqt6core6t64 libqt6core6 \
    2>/dev/null | sed -n 's/+.*//p' | head -n 1
}

# The suite on this machine, which runs RELEASE, then its package.
test_here() {
  local release=$1 plan
  case $release in
    bookworm) plan=(SANITIZE=yes) ;;
    trixie) plan=(SANITIZE=no) ;;
    sid) plan=(SANITIZE=no EXCLUDE_LABELS='e2e|wayland|a11y') ;;
    *)
      echo "No test plan for Debian $release: name bookworm, trixie or sid"
      return 2
      ;;
  esac
  make --no-print-directory test-here "${plan[@]}" && make --no-print-directory package
}

# Runs a command as root: as it is for root, through sudo for anyone else, once start_as_root has
# asked for it. sudo keeps none of the environment: chroot.sh reads these.
sudo_asked=""
as_root() {
  if [ -z "$sudo_asked" ]; then
    "$@"
  else
    sudo -n env JOBS="$JOBS" CI="${CI:-}" TERM="${TERM:-dumb}" "$@"
  fi
}

start_as_root() {
  [ "$(id -u)" -ne 0 ] || return 0
  echo "Making and entering the Debian root file systems in $chroots needs root:" \
    "sudo may ask for your password."
  sudo -v || return 1
  sudo_asked=yes
  # sudo forgets the password after 15 minutes, and the suite takes longer.
  while sleep 60; do sudo -n -v 2>/dev/null || exit 0; done &
  keeping_sudo=$!
}

# Waits for the preparation of the roots, started in the background, and shows what it printed;
# a failure it showed itself as it happened.
preparing=""
roots_prepared() {
  [ -n "$preparing" ] || return 0
  local status=0
  wait "$preparing" || status=$?
  preparing=""
  if [ "$status" -eq 0 ] && [ -s "$preparation_log" ]; then
    echo "=== Root file systems, made in the background ==="
    cat "$preparation_log"
  fi
  return $status
}

# The suite in RELEASE's own root file system, on a copy of this checkout.
test_in_chroot() {
  local release=$1 root=$chroots/$1 copy=/root/tobrella
  roots_prepared
  as_root scripts/chroot.sh "$release" "$root" </dev/null || return 1
  # The files git knows of, as they stand in the work tree, over the last copy; build trees
  # stay, so that a second run builds only what changed. They belong to root there, as a
  # checkout of root's own does.
  as_root find "$root$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} + \
    </dev/null 2>/dev/null
  as_root mkdir -p "$root$copy" </dev/null
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --create --file=- |
    as_root tar --extract --no-same-owner --file=- --directory="$root$copy"
  # The suite reads no input: with none, sudo also leaves the terminal's settings alone.
  as_root scripts/chroot.sh "$release" "$root" -- make -C "$copy" --no-print-directory \
    test RELEASE="$release" </dev/null
}

package_in_clean_chroot() {
  local release=$1 packaged
  roots_prepared
  if [ "$release" = "$here" ]; then
    packaged=build-package
  else
    packaged=$chroots/$release/root/tobrella/build-package
  fi
  # The package's name is known inside the root alone, which only root may read.
  as_root bash -c 'exec tests/package/check-installed.sh "$@" "$0"/tobrella_*.deb' \
    "$packaged" "$release" "$chroots/$release-clean" </dev/null
}

here=$(this_release)
if [ "${TOBRELLA_IN_CHROOT:-}" != yes ]; then
  start_as_root || exit 1
  preparation_log=$(mktemp)
  # In a process group of its own, so that an interrupted run ends it too rather than leave it
  # making a root file system; sudo sends its command's group the signals it gets itself.
  if [ -z "$sudo_asked" ]; then
    nice -n 19 ionice -c 3 setsid scripts/prepare-roots.sh "$preparation_log" "$chroots" \
      "$here" "$@" &
    preparing=$!
    stop_preparing=(kill -- "-$preparing")
  else
    nice -n 19 ionice -c 3 sudo -n scripts/prepare-roots.sh "$preparation_log" "$chroots" \
      "$here" "$@" &
    preparing=$!
    stop_preparing=(kill -- "$preparing")
  fi
  trap '[ -z "$preparing" ] || "${stop_preparing[@]}" 2>/dev/null
        [ -z "${keeping_sudo:-}" ] || kill "$keeping_sudo" 2>/dev/null
        rm -f "$preparation_log"' EXIT
fi
declare -A results=() took=()
for release in "$@"; do
  started=$SECONDS
  if [ "$release" = "$here" ]; then
    echo "=== Debian $release (this machine), Qt $(qt_version) ==="
    test_here "$release"
  else
    echo "=== Debian $release (in $chroots/$release) ==="
    test_in_chroot "$release"
  fi
  status=$?
  # The package of a release tested in its own root file system is installed from the host.
  if [ "$status" -eq 0 ] && [ "${TOBRELLA_IN_CHROOT:-}" != yes ]; then
    package_in_clean_chroot "$release"
    status=$?
  fi
  results[$release]=$status
  took[$release]=$((SECONDS - started))
done

roots_prepared >/dev/null
failed=0
echo "=== Summary ==="
for release in "$@"; do
  root=""
  [ "$release" = "$here" ] || root=$chroots/$release
  if [ "${results[$release]}" -eq 0 ]; then verdict=passed; else verdict=FAILED; failed=1; fi
  qt=$(qt_version "$root")
  echo "Debian $release${qt:+, Qt $qt}: $verdict" \
    "in $((took[$release] / 60)) min $((took[$release] % 60)) s"
done
exit $failed
