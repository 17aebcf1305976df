#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree into a scratch folder and checks what it declares
# (control fields), what it installs (file list, and the installed desktop files validated in an
# unpacked root) and what lintian, Debian's own package checker, finds: any error or warning
# fails; informational and pedantic tags are shown.
# Usage: check-deb.sh BUILD_DIR APP_ID VERSION QT_VERSION
set -euo pipefail

build_dir=$1 app_id=$2 version=$3 qt_version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one .deb, found: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() { # name value
  local actual
  actual=$(field "$1")
  [ "$actual" = "$2" ] || fail "$1 is '$actual', expected '$2'"
}
expect_field Package tobrella
expect_field Version "$version"
expect_field Section games
expect_field Architecture "$(dpkg --print-architecture)"
[[ "$(field Maintainer)" == "Quenwick Designs <"*">" ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"

# Depends is a comma-separated list, each entry maybe with a version constraint.
depends=$(field Depends)
echo "Depends: $depends"
for dependency in libqt6widgets6 libqt6gui6 libc6 fonts-urw-base35 fonts-liberation2; do
  grep -Eq "(^|, )$dependency( \(|,|$)" <<<"$depends" || fail "Depends lacks $dependency"
done
# The game uses Qt's private API: a Qt of another version must not be taken for the one it was
# built with.
grep -Eq "(^|, )qt6-base(-private)?-abi \(= $qt_version\)(,|$)" <<<"$depends" ||
  fail "Depends lacks the private ABI of Qt $qt_version"
# Qt's Wayland plugin: with it the game runs as a native client of a Wayland session.
recommends=$(field Recommends)
echo "Recommends: $recommends"
grep -Eq "(^|, )qt6-wayland( \(|,|$)" <<<"$recommends" || fail "Recommends lacks qt6-wayland"

# Qt's own catalogues translate the dialogs' buttons.
grep -Eq "(^|, )qt6-translations-l10n(,|$)" <<<"$(field Recommends)" ||
  fail "Recommends lacks qt6-translations-l10n: '$(field Recommends)'"

# The file list, as paths without the leading "." and with directories left out.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $6 }' >"$work/files"
cat "$work/files"
icons=/usr/share/icons/hicolor
for path in /usr/games/tobrella \
  /usr/share/man/man6/tobrella.6.gz \
  /usr/share/doc/tobrella/copyright \
  /usr/share/doc/tobrella/changelog.gz \
  "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" \
  "$icons/16x16/apps/$app_id.png" \
  "$icons/32x32/apps/$app_id.png" \
  "$icons/256x256/apps/$app_id.png" \
  "$icons/scalable/apps/$app_id.svg"; do
  grep -q " $path\$" "$work/files" || fail "$path is not in the package"
done
grep -Eq '^-rwxr-xr-x /usr/games/tobrella$' "$work/files" || fail "/usr/games/tobrella is not executable"
if grep -v ' /usr/' "$work/files"; then
  fail "files outside /usr"
fi

# The installed entry must still be valid and start the installed binary.
dpkg-deb -x "$deb" "$work/root"
desktop_file="$work/root/usr/share/applications/$app_id.desktop"
# desktop-file-validate reports warnings with a zero exit status.
validation=$(desktop-file-validate "$desktop_file" 2>&1) &&
  ! grep -Eq 'warning|error' <<<"$validation" ||
  fail "installed desktop entry is invalid: $validation"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "installed metainfo is invalid"
# By its full path, so that it starts for users whose PATH lacks /usr/games.
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file")
[ "$exec_line" = /usr/games/tobrella ] || fail "Exec=$exec_line, expected /usr/games/tobrella"
[ -x "$work/root$exec_line" ] || fail "Exec=$exec_line is not the installed binary"
grep -q '^GenericName\[de\]=' "$desktop_file" || fail "the installed desktop entry is not translated"
grep -q 'xml:lang="de"' "$work/root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the installed metainfo is not translated"
icon=$(sed -n 's/^Icon=//p' "$desktop_file")
[ "$icon" = "$app_id" ] || fail "Icon=$icon, expected $app_id"

changelog_version=$(dpkg-parsechangelog -l "$work/root/usr/share/doc/tobrella/changelog.gz" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's latest entry is $changelog_version, the package $version"

lintian_status=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
  lintian_status=$?
echo "lintian:"
grep -v 'running with root privileges is not recommended' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings (status $lintian_status)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
