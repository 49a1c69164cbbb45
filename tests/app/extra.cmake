# The restart of the settings runs the game through lumex-drive, so it must be built before them.
add_dependencies(app_tests lumex-drive)
