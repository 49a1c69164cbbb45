# The play tests run the game through lumex-drive, so it must be built before them.
add_dependencies(play_tests lumex-drive)
add_dependencies(play_tests lumex)
# Play tests read the pictures the window took.
target_link_libraries(play_tests PRIVATE Qt6::Gui)
