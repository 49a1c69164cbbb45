# The program's version, shown by --version and stamped into the game context.
target_compile_definitions(lumex_app PUBLIC LUMEX_VERSION="${PROJECT_VERSION}")
