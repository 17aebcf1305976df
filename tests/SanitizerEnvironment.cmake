# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CTest before it runs the tests of a sanitized build: every test, whichever way it is
# registered, runs with the leak suppressions for other projects' code (lsan.supp), and with
# the library that keeps every library loaded to the end (support/KeepLibrariesLoaded.cpp says
# why), at TOBRELLA_KEEP_LIBRARIES_LOADED.

# Adds an option to a colon-separated list in the environment: the caller's own options stay.
function(add_to_environment variable option)
    if(DEFINED ENV{${variable}} AND NOT "$ENV{${variable}}" STREQUAL "")
        set(ENV{${variable}} "$ENV{${variable}}:${option}")
    else()
        set(ENV{${variable}} "${option}")
    endif()
endfunction()

add_to_environment(LSAN_OPTIONS "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
add_to_environment(LD_PRELOAD "${TOBRELLA_KEEP_LIBRARIES_LOADED}")
# A preloaded library comes before the sanitizers' runtime, which then refuses to start unless
# told that this is meant.
add_to_environment(ASAN_OPTIONS verify_asan_link_order=0)
