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
# GCC 12's LeakSanitizer (Debian 12) follows __tls_get_addr to find dynamic TLS blocks, and takes
# a block at 16 bytes into a page for glibc 2.19's, whose header stands before it. Allocated by
# AddressSanitizer, such a block has AddressSanitizer's chunk header there instead: the leak
# check then scanned a range from 0x699 and crashed ("Tracer caught signal 11"), in the game's
# X11 runs with its accessibility bridge, most often on a loaded machine. It scans no dynamic TLS
# block otherwise: their blocks are found through the heap.
add_to_environment(ASAN_OPTIONS intercept_tls_get_addr=0)
