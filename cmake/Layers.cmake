# One static library per layer, and the build keeps the arrows between them.
#
# A layer's headers are reachable as "<folder>/<file>.h" only through its own include root, a folder in the
# build tree that holds links to exactly the headers the layer lists. The source tree itself is on no
# layer's include path, so a file can include the headers of its own layer and of the layers it links, and
# nothing else: an include against the arrows does not build. The test, benchmark and fuzz programs stand
# above every layer and see the whole tree.
#
#   tv_layer(<target> [LAYOUTS] SOURCES <files...> [PUBLIC <libraries...>] [PRIVATE <libraries...>])
#
# Sources are relative to the calling folder. PUBLIC: layers and libraries whose headers this layer's own
# headers include; PRIVATE: those only its .cpp files use. LAYOUTS: the layer's windows inherit the classes
# generated from their layouts in resources/ui, so the generated ui_*.h headers are part of its headers.
function(tv_layer target)
    cmake_parse_arguments(ARG "LAYOUTS" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${target} STATIC)
    set_property(GLOBAL APPEND PROPERTY TV_LAYERS ${target}) # for what applies to every layer
    file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/layers/${target})
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/layers/${target})
    if(ARG_LAYOUTS)
        set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/resources/ui)
        target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
    endif()
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    foreach(source IN LISTS ARG_SOURCES)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
        target_sources(${target} PRIVATE ${path})
        if(path MATCHES "\\.h$")
            cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
            cmake_path(GET relative PARENT_PATH folder)
            file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/layers/${target}/${folder})
            file(CREATE_LINK ${path} ${CMAKE_BINARY_DIR}/layers/${target}/${relative} SYMBOLIC)
        endif()
    endforeach()
endfunction()
