# The map's pinch is tried with the touches that the desktop delivers to a window.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(screens_tests PRIVATE Qt6::Gui Qt6::Quick Qt6::Test)
# The longest window test starts among the first, as the play tests do (play/costs.cmake).
set_tests_properties(GachaRevealPicturesInAWindow.ANewTrainADuplicateAndGears PROPERTIES COST 85)
