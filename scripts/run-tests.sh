#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The suite on the build as shipped and, where SANITIZED_DIR is given, again under
# AddressSanitizer and UndefinedBehaviorSanitizer:
#   run-tests.sh EXCLUDE_LABELS JOBS SHIPPED_DIR [SANITIZED_DIR]
# with SHIPPED_DIR built and SANITIZED_DIR configured. EXCLUDE_LABELS, a CTest label regular
# expression, leaves out the tests that carry those labels; empty, none is left out.
#
# The shipped build's tests mostly wait, on X servers, compositors and the game's timers, and
# leave a core about a third idle. The sanitized build is compiled meanwhile, in a session of its
# own at the lowest priority (its scheduling group's too, where the kernel groups processes by
# session), so that it takes the idle time and not the tests'. Its output goes to a log, shown
# when it fails.
# A test that hangs fails after ten minutes rather than holding up the run.
set -uo pipefail

exclude=$1 jobs=$2 shipped=$3 sanitized=${4:-}
ctest_options=(--output-on-failure --timeout 600 -j "$jobs")
[ -z "$exclude" ] || ctest_options+=(--label-exclude "$exclude")

if [ -z "$sanitized" ]; then
  (cd "$shipped" && ctest "${ctest_options[@]}")
  exit
fi

build_log="$sanitized/build.log"
setsid --wait bash -c '{ echo 19 > /proc/self/autogroup; } 2>/dev/null
                exec nice -n 19 cmake --build "$0" -j "$1"' "$sanitized" "$jobs" \
  > "$build_log" 2>&1 &
build=$!
trap 'kill -- -"$build" 2>/dev/null' EXIT

(cd "$shipped" && ctest "${ctest_options[@]}")
shipped_status=$?

echo "Waiting for the sanitized build in $sanitized (its log: $build_log)"
waited_from=$SECONDS
if ! wait "$build"; then
  tail -n 60 "$build_log"
  echo "The sanitized build failed: see $build_log"
  exit 1
fi
trap - EXIT
echo "The sanitized build was done $((SECONDS - waited_from)) s after the tests of $shipped"

(cd "$sanitized" && ctest "${ctest_options[@]}")
sanitized_status=$?

exit $((shipped_status || sanitized_status))
