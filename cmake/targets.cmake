# How folders become targets. Sources are found by folder, so adding a file needs no change here.

function(lumex_find_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(lumex_find_subfolders result parent)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${parent} ${parent}/*)
  list(FILTER entries EXCLUDE REGEX "\\.")
  set(${result} ${entries} PARENT_SCOPE)
endfunction()

# A library of the given sources; an interface library while there are none. Sanitizer builds make the layers shared
# libraries: linked statically, each of the dozen programs and test programs would carry its own instrumented copy of
# every layer below it, some 800 MB apiece.
function(lumex_add_library target)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "INCLUDE_ROOT" "SOURCES;PUBLIC;PRIVATE")
  if(NOT library_SOURCES)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${library_INCLUDE_ROOT})
    target_link_libraries(${target} INTERFACE ${library_PUBLIC})
    return()
  endif()

  if(LUMEX_SANITIZERS)
    add_library(${target} SHARED ${library_SOURCES})
    # The objects are built as for a static library, so that both kinds share the precompiled headers and the cache,
    # and what links a layer links its private libraries as well, as it would a static layer's.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    foreach(private IN LISTS library_PRIVATE)
      target_link_libraries(${target} INTERFACE $<LINK_ONLY:${private}>)
    endforeach()
  else()
    add_library(${target} STATIC ${library_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${library_INCLUDE_ROOT})
  target_link_libraries(${target} PUBLIC ${library_PUBLIC} PRIVATE ${library_PRIVATE})
  lumex_use_precompiled_headers(${library_SOURCES})
endfunction()

# Makes src/<name>/ the library lumex_<name>. The layer's extra.cmake, if it has one, runs afterwards.
function(lumex_add_layer name)
  set(folder ${CMAKE_SOURCE_DIR}/src/${name})
  lumex_find_sources(sources ${folder})
  list(REMOVE_ITEM sources ${folder}/main.cpp)
  lumex_add_library(lumex_${name} INCLUDE_ROOT ${CMAKE_SOURCE_DIR}/src SOURCES ${sources} ${ARGN})

  file(GLOB_RECURSE qtHeaders CONFIGURE_DEPENDS ${folder}/qt/*.h)
  if(qtHeaders AND sources)
    target_sources(lumex_${name} PRIVATE ${qtHeaders})
    set_target_properties(lumex_${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
    lumex_use_precompiled_headers(${CMAKE_BINARY_DIR}/lumex_${name}_autogen/mocs_compilation.cpp)
    list(FILTER sources EXCLUDE REGEX "/${name}/qt/")
    set_source_files_properties(${sources} PROPERTIES SKIP_AUTOMOC ON)
  endif()

  file(GLOB extra CONFIGURE_DEPENDS ${folder}/extra.cmake)
  if(extra)
    include(${extra})
  endif()
endfunction()

function(lumex_add_program target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE lumex_app)
  lumex_use_precompiled_headers(${ARGN})
endfunction()

# Number crunching that is too slow to bear without the optimiser gets it in every build. The precompiled headers were
# made for the build's own level, so these sources do without them.
function(lumex_always_optimise)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2)
endfunction()
