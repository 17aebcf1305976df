#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian release's root file system, made with mmdebstrap from Debian's archive as Debian's
# own builders make theirs, and a command run inside it.
#
#   chroot.sh RELEASE ROOT                 makes ROOT if it is missing, nothing else
#   chroot.sh RELEASE ROOT -- COMMAND...   the same, then COMMAND inside ROOT
#
# ROOT starts as a new machine of that release: the minimal system (minbase) with make, and the
# release's updates and security suites where it has them. The command runs in mount and
# process namespaces of its own, with /proc, /sys, /dev and fresh /tmp, /run and /dev/shm, so
# that whatever it starts (X servers, buses, compositors) ends with it and sees nothing of the
# host's; TOBRELLA_IN_CHROOT=yes tells it where it is. Where TOBRELLA_APT_ARCHIVES names a
# folder, apt keeps the packages it downloads there rather than in ROOT; JOBS, where set, is passed
# on. Needs root (scripts/test-releases.sh asks sudo for it).
set -euo pipefail

release=$1 root=$2
shift 2

archive=http://deb.debian.org/debian
suites=("deb $archive $release main")
case $release in
  sid | unstable)
    # Unstable's index is rebuilt often; a mirror's copy can carry a date already past, which
    # apt would refuse: accept it, as a builder of unstable does.
    options=(--aptopt='Acquire::Check-Valid-Until "false"')
    ;;
  *)
    options=()
    suites+=("deb $archive $release-updates main"
             "deb http://deb.debian.org/debian-security $release-security main")
    ;;
esac

if [ ! -x "$root/usr/bin/make" ]; then
  echo "Making a root file system of Debian $release in $root"
  rm -rf "$root.new"
  mkdir -p "$(dirname "$root")"
  mmdebstrap --quiet --variant=minbase --include=make,ca-certificates "${options[@]}" \
    "$release" "$root.new" "${suites[@]}"
  rm -rf "$root"
  mv "$root.new" "$root"
fi

[ "${1:-}" = -- ] || exit 0
shift

exec unshare --mount --pid --fork --propagation private bash -c '
  set -e
  root=$0
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  # As a booted Debian has them (systemd-tmpfiles), for X servers started by any user.
  mkdir -m 1777 "$root/tmp/.X11-unix" "$root/tmp/.ICE-unix"
  mount -t tmpfs -o mode=755 tmpfs "$root/run"
  mkdir -p "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  if [ -n "${TOBRELLA_APT_ARCHIVES:-}" ]; then
    mount --bind "$TOBRELLA_APT_ARCHIVES" "$root/var/cache/apt/archives"
  fi
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
    LANG=C.UTF-8 CI="${CI:-}" ${JOBS:+JOBS="$JOBS"} TOBRELLA_IN_CHROOT=yes "$@"' "$root" "$@"
