# Runs clang-format --dry-run --Werror over every C++ source below SOURCE_DIR and fails on the
# first file it would change. CMake build trees (any folder with a CMakeCache.txt) and git's own
# folder are passed over: what is generated there is not ours to format.
#   cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<folder> -P CheckFormat.cmake

file(GLOB_RECURSE caches LIST_DIRECTORIES false "${SOURCE_DIR}/CMakeCache.txt")
set(skipped "${SOURCE_DIR}/.git/")
foreach(cache IN LISTS caches)
    get_filename_component(tree "${cache}" DIRECTORY)
    list(APPEND skipped "${tree}/")
endforeach()

file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(sources)
foreach(file IN LISTS candidates)
    set(keep TRUE)
    foreach(prefix IN LISTS skipped)
        string(FIND "${file}" "${prefix}" at)
        if(at EQUAL 0)
            set(keep FALSE)
            break()
        endif()
    endforeach()
    if(keep)
        list(APPEND sources "${file}")
    endif()
endforeach()

list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ sources found below ${SOURCE_DIR}")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above; run clang-format -i on them")
endif()
message(STATUS "${count} files as clang-format lays them out")
