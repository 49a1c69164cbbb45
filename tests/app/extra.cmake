# The restart of the settings runs the game through lumex-drive, and the quit runs the game itself, so both must be
# built before them.
add_dependencies(app_tests lumex-drive)
add_dependencies(app_tests lumex)
