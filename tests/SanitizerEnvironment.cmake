# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CTest before it runs the tests of a sanitized build: every test, whichever way it is
# registered, runs with the leak suppressions for third-party libraries.
set(suppressions "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
if(DEFINED ENV{LSAN_OPTIONS} AND NOT "$ENV{LSAN_OPTIONS}" STREQUAL "")
    set(ENV{LSAN_OPTIONS} "$ENV{LSAN_OPTIONS}:${suppressions}")
else()
    set(ENV{LSAN_OPTIONS} "${suppressions}")
endif()
