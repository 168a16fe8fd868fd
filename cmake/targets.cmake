# How a folder becomes a library or a program.

# CMake's own precompiled headers hold the path of the checkout, which would keep ccache from hitting in another one.
# These are compiled from standard input in the root folder, and so come out the same everywhere.
function(velk_precompile name optimization)
    set(output ${CMAKE_BINARY_DIR}/${name}.pch)
    list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
    add_custom_command(
        OUTPUT ${output}
        COMMAND cat ${headers} | ${CMAKE_CXX_COMPILER} ${VELK_FLAGS} ${optimization} -fpch-instantiate-templates
                -x c++-header - -o ${output}
        DEPENDS ${headers}
        WORKING_DIRECTORY /
        COMMENT "Precompiling ${name}.pch")
    add_library(${name} INTERFACE)
    target_compile_options(${name} INTERFACE ${VELK_FLAGS} ${optimization} "SHELL:-include-pch ${name}.pch")
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
endfunction()

# Gives a target every .cpp below FOLDERS, less those that match EXCLUDE.
function(velk_fill target)
    cmake_parse_arguments(arg "" "EXCLUDE;HEADER" "FOLDERS;FILES;LINK;WRAP" ${ARGN})
    if(NOT arg_HEADER)
        set(arg_HEADER common_header)
    endif()
    set(sources ${arg_FILES})
    foreach(folder ${arg_FOLDERS})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()
    if(NOT sources)
        set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    endif()
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/${arg_HEADER}.pch)
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PUBLIC ${arg_LINK} PRIVATE ${arg_HEADER} ${arg_WRAP})
endfunction()

# Shared, so that one changed file is linked once and not into every program, and so that types which only content
# names are not dropped by the linker.
function(velk_library name)
    add_library(${name} SHARED)
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "" LIBRARY_OUTPUT_DIRECTORY lib PREFIX libvelk-)
    velk_fill(${name} ${ARGN})
endfunction()

function(velk_program name)
    add_executable(${name})
    velk_fill(${name} ${ARGN})
endfunction()

# Include paths and libraries of installed packages. Their compiler flags are left out: the precompiled header must
# match every file.
function(velk_package name)
    pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${${name}_LINK_LIBRARIES})
endfunction()
