# The restart of the settings runs the game through lumex-drive, and the quit runs the game itself, so both must be
# built before them.
add_dependencies(app_tests lumex-drive)
add_dependencies(app_tests lumex)
# The start's test preloads the watch of the environment's writes into the game.
add_dependencies(app_tests lumex_environment_watch)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/game_environment_test.cpp
  PROPERTIES COMPILE_DEFINITIONS "LUMEX_ENVIRONMENT_WATCH=\"$<TARGET_FILE:lumex_environment_watch>\"")

# The screen folders, found in the tree: those whose headers declare a registration with the navigation or of their
# prefabs' behaviours, which the test of the screen registry holds to the rows. A folder that only holds parts that
# other screens share declares neither. A folder added or taken away, or a header that declares a registration
# changed, configures again.
lumex_find_subfolders(screenFolders ${PROJECT_SOURCE_DIR}/src/screens)
set(registeringFolders "")
foreach(folder IN LISTS screenFolders)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/screens/${folder}/*.h)
  foreach(header IN LISTS headers)
    file(STRINGS ${header} declared
         REGEX "^void (Register[A-Za-z]+\\(ViewVortexManager&|Add[A-Za-z]+\\(BehaviourTypes&)")
    if(declared)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
      list(APPEND registeringFolders ${folder})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES registeringFolders)
list(JOIN registeringFolders "," registeringFolders)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/screen_registry_test.cpp
  PROPERTIES COMPILE_DEFINITIONS "LUMEX_SCREEN_FOLDERS=\"${registeringFolders}\"")
