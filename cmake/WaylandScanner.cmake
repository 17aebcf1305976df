# SPDX-License-Identifier: GPL-3.0-or-later
# Client code for Wayland protocols, written by wayland-scanner at build time.
#
#   tobrella_wayland_protocols(TARGET XML...)
#
# adds each protocol's client header (<protocol>-client-protocol.h, included by that name) and
# its glue code (<protocol>-protocol.c) to TARGET. TOBRELLA_WAYLAND_SCANNER is empty where
# wayland-scanner is missing.
find_package(PkgConfig REQUIRED)
pkg_get_variable(TOBRELLA_WAYLAND_SCANNER wayland-scanner wayland_scanner)
# The glue code is C; CMake wants a language enabled in the folder above every target using it.
enable_language(C)

function(tobrella_wayland_protocols target)
    if(NOT TOBRELLA_WAYLAND_SCANNER)
        message(FATAL_ERROR "wayland-scanner is needed: scripts/install-deps.sh installs it")
    endif()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}-protocols)
    file(MAKE_DIRECTORY ${generated})
    target_include_directories(${target} PRIVATE ${generated})
    foreach(xml IN LISTS ARGN)
        get_filename_component(protocol ${xml} NAME_WE)
        set(header ${generated}/${protocol}-client-protocol.h)
        set(code ${generated}/${protocol}-protocol.c)
        add_custom_command(OUTPUT ${header}
            COMMAND ${TOBRELLA_WAYLAND_SCANNER} client-header ${xml} ${header} DEPENDS ${xml})
        add_custom_command(OUTPUT ${code}
            COMMAND ${TOBRELLA_WAYLAND_SCANNER} private-code ${xml} ${code} DEPENDS ${xml})
        target_sources(${target} PRIVATE ${header} ${code})
    endforeach()
endfunction()
