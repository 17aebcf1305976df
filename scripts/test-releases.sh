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
# The root file systems still missing are made while this machine's suite runs, and the packages
# the other releases' set-up will install are downloaded into them: that work waits mostly on
# the network, and runs at the lowest priority so as not to slow the desktops under test.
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

# Each release's clean root file system and, for a release tested in its own, that root: a copy
# of the clean one, since both start as the same new machine, with the packages its set-up
# installs downloaded (scripts/install-deps.sh --download-only).
prepare_roots() {
  local release root
  for release in "$@"; do
    scripts/chroot.sh "$release" "$chroots/$release-clean" || return 1
    [ "$release" != "$here" ] || continue
    root=$chroots/$release
    if [ ! -x "$root/usr/bin/make" ]; then
      rm -rf "$root" && cp -a "$chroots/$release-clean" "$root.new" && mv "$root.new" "$root" ||
        return 1
    fi
    scripts/chroot.sh "$release" "$root" -- bash -c "$(cat scripts/install-deps.sh)" \
      install-deps.sh --download-only || return 1
  done
}

# Waits for prepare_roots, started in the background, and shows what it printed.
preparing=""
roots_prepared() {
  [ -n "$preparing" ] || return 0
  local status=0
  wait "$preparing" || status=$?
  preparing=""
  if [ -s "$preparation_log" ]; then
    echo "=== Root file systems, made while this machine's suite ran ==="
    cat "$preparation_log"
  fi
  rm -f "$preparation_log"
  return $status
}

# The suite in RELEASE's own root file system, on a copy of this checkout.
test_in_chroot() {
  local release=$1 root=$chroots/$1 copy=/root/tobrella
  roots_prepared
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
  roots_prepared
  if [ "$release" = "$here" ]; then
    packaged=build-package
  else
    packaged=$chroots/$release/root/tobrella/build-package
  fi
  tests/package/check-installed.sh "$release" "$chroots/$release-clean" "$packaged"/tobrella_*.deb
}

here=$(this_release)
if [ "${TOBRELLA_IN_CHROOT:-}" != yes ]; then
  preparation_log=$(mktemp)
  export -f prepare_roots
  export chroots here
  # In a session of its own, so that an interrupted run stops it too rather than leave it
  # making a root file system.
  nice -n 19 ionice -c 3 setsid bash -c 'prepare_roots "$@"' prepare_roots "$@" \
    >"$preparation_log" 2>&1 &
  preparing=$!
  trap '[ -z "$preparing" ] || kill -- "-$preparing" 2>/dev/null; rm -f "$preparation_log"' EXIT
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
  echo "Debian $release, Qt $(qt_version "$root"): $verdict" \
    "in $((took[$release] / 60)) min $((took[$release] % 60)) s"
done
exit $failed
