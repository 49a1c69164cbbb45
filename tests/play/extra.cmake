# The play tests run the game through lumex-drive, so it must be built before them.
add_dependencies(play_tests lumex-drive)
add_dependencies(play_tests lumex)
