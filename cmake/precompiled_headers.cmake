# Precompiles the libraries' headers once per machine and set of flags.
#
# CMake's own precompiled headers hold the path of their build folder, so every checkout would get different ones and
# ccache would never hit across checkouts. Ours hold system headers only and live in the user's cache folder.

if(DEFINED ENV{XDG_CACHE_HOME})
  set(LUMEX_HEADER_CACHE $ENV{XDG_CACHE_HOME}/lumex-build)
elseif(DEFINED ENV{HOME})
  set(LUMEX_HEADER_CACHE $ENV{HOME}/.cache/lumex-build)
else()
  set(LUMEX_HEADER_CACHE ${CMAKE_BINARY_DIR}/precompiled)
endif()

# Joins the named files of cmake/precompiled/ into one precompiled header and stores its path in `result`.
function(lumex_precompile result)
  set(text "")
  foreach(name IN LISTS ARGN)
    set(source ${CMAKE_SOURCE_DIR}/cmake/precompiled/${name}.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} part)
    string(APPEND text "${part}")
  endforeach()

  string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${buildType}}")
  get_target_property(qtFolders Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(TRANSFORM qtFolders PREPEND -isystem)
  list(APPEND flags -std=c++20 ${LUMEX_CODE_FLAGS} ${qtFolders})

  string(SHA1 key "${CMAKE_CXX_COMPILER_VERSION} ${flags} ${text}")
  set(folder ${LUMEX_HEADER_CACHE}/${key})
  file(MAKE_DIRECTORY ${folder})
  file(LOCK ${folder} DIRECTORY GUARD FUNCTION)

  # Loading fails when the header is missing, or when a package has been updated since it was made.
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} -include-pch ${folder}/all.pch -fsyntax-only -x c++ /dev/null
    RESULT_VARIABLE unusable OUTPUT_QUIET ERROR_QUIET)
  if(unusable)
    message(STATUS "Precompiling headers: ${ARGN}")
    file(WRITE ${folder}/all.h "${text}")
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -x c++-header all.h -o all.pch
      WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${result} ${folder}/all.pch PARENT_SCOPE)
endfunction()

lumex_precompile(LUMEX_PRECOMPILED_COMMON common)
lumex_precompile(LUMEX_PRECOMPILED_QT common qt)
lumex_precompile(LUMEX_PRECOMPILED_TESTS common tests)

# Gives each source the precompiled header that suits its folder.
function(lumex_use_precompiled_headers)
  foreach(source IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH source)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE place)
    if(place MATCHES "^tests/")
      set(header ${LUMEX_PRECOMPILED_TESTS})
    elseif(place MATCHES "/qt/|_autogen/")
      set(header ${LUMEX_PRECOMPILED_QT})
    else()
      set(header ${LUMEX_PRECOMPILED_COMMON})
    endif()
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -Xclang -include-pch -Xclang ${header})
    set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${header})
  endforeach()
endfunction()
