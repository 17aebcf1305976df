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
#   trixie   (Debian 13)  the whole suite as shipped, real desktops and the package, but Orca
#   sid      (unstable)   the build and every test that needs no desktop
#
# After each release's suite, its package is installed into a clean root file system of the
# same release, started, and purged (tests/package/check-installed.sh).
set -uo pipefail
cd "$(dirname "$0")/.."

chroots=${TOBRELLA_CHROOTS:-/var/cache/tobrella/chroots}
jobs=$(nproc)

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

# The suite in RELEASE's own root file system, on a copy of this checkout.
test_in_chroot() {
  local release=$1 root=$chroots/$1 copy=/root/tobrella
  scripts/chroot.sh "$release" "$root" || return 1
  # The files git knows of, as they stand in the work tree, over the last copy; build trees
  # stay, so that a second run builds only what changed.
  find "$root$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} + 2>/dev/null
  mkdir -p "$root$copy"
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --create --file=- | tar --extract --file=- --directory="$root$copy"
  scripts/chroot.sh "$release" "$root" -- make -C "$copy" --no-print-directory test \
    RELEASE="$release"
}

package_in_clean_chroot() {
  local release=$1 packaged
  if [ "$release" = "$(this_release)" ]; then
    packaged=build-package
  else
    packaged=$chroots/$release/root/tobrella/build-package
  fi
  tests/package/check-installed.sh "$release" "$chroots/$release-clean" "$packaged"/tobrella_*.deb
}

here=$(this_release)
declare -A results=()
for release in "$@"; do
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
done

failed=0
echo "=== Summary ==="
for release in "$@"; do
  root=""
  [ "$release" = "$here" ] || root=$chroots/$release
  if [ "${results[$release]}" -eq 0 ]; then verdict=passed; else verdict=FAILED; failed=1; fi
  echo "Debian $release, Qt $(qt_version "$root"): $verdict"
done
exit $failed
