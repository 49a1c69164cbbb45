# The compiler, its flags and its cache.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Lumex needs Clang 19 or later, not ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}: GCC 12 silently "
    "destroys a temporary twice when it is passed to an awaited call. Use ./run, ./test or one of the presets.")
endif()

set(LUMEX_SANITIZERS "" CACHE STRING "What to pass to -fsanitize, such as address,undefined")

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)

# Whatever shapes the generated code goes here, because the precompiled headers must be built with the same flags. Qt's
# keywords are off: `slots` would turn an event's member of that name into an access specifier.
set(LUMEX_CODE_FLAGS -fPIC -pthread -DFMT_SHARED -DGLM_ENABLE_EXPERIMENTAL -DQT_NO_KEYWORDS)
if(LUMEX_SANITIZERS)
  list(APPEND LUMEX_CODE_FLAGS
    -fsanitize=${LUMEX_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  string(REPLACE "fuzzer-no-link," "" linkedSanitizers ${LUMEX_SANITIZERS})
  add_link_options(-fsanitize=${linkedSanitizers})
endif()

add_compile_options(${LUMEX_CODE_FLAGS}
  -Wall -Wextra -Werror -Wnon-virtual-dtor -Wimplicit-fallthrough -Wno-missing-field-initializers)
# No symbol is exported: the stack traces that log records carry read the functions' names from the program's own file,
# so that its dynamic symbol table does not stay loaded for them (kernel/log/stack_trace.cpp). Each segment starts on
# a page of its own: else mold may place a lone thread_local's segment, and with it the read-only-after-relocation
# range, on a page that nothing maps, and the program fails to load.
add_link_options(-fuse-ld=mold -Wl,--as-needed -Wl,-z,separate-loadable-segments)

# Paths are made relative to the checkout, so that one cache serves every checkout on the machine.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER env
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_DEPEND=1
    CCACHE_INODECACHE=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
endif()
