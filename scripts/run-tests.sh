#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole suite twice, once on the build as shipped and once under AddressSanitizer and
# UndefinedBehaviorSanitizer: run-tests.sh SHIPPED_DIR SANITIZED_DIR JOBS, with SHIPPED_DIR
# built and SANITIZED_DIR configured.
#
# The shipped build's tests mostly wait, on X servers, compositors and the game's timers, and
# leave a core about a third idle. The sanitized build is compiled meanwhile, in a session of its
# own at the lowest priority (its scheduling group's too, where the kernel groups processes by
# session), so that it takes the idle time and not the tests'. Its output goes to a log, shown
# when it fails.
# A test that hangs fails after ten minutes rather than holding up the run.
set -uo pipefail

shipped=$1 sanitized=$2 jobs=$3
build_log="$sanitized/build.log"

setsid --wait bash -c '{ echo 19 > /proc/self/autogroup; } 2>/dev/null
                exec nice -n 19 cmake --build "$0" -j "$1"' "$sanitized" "$jobs" \
  > "$build_log" 2>&1 &
build=$!
trap 'kill -- -"$build" 2>/dev/null' EXIT

(cd "$shipped" && ctest --output-on-failure --timeout 600 -j "$jobs")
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

(cd "$sanitized" && ctest --output-on-failure --timeout 600 -j "$jobs")
sanitized_status=$?

exit $((shipped_status || sanitized_status))
