# Screens are tried against the client APIs over the in-process server of the server tests.
target_sources(screens_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../server/server_world.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/../server/client_world.cpp)
target_include_directories(screens_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../server)
# The map's pinch is tried with the touches that the desktop delivers to a window.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(screens_tests PRIVATE Qt6::Gui Qt6::Quick Qt6::Test)
