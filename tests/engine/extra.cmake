# The window test speaks to the window as the desktop would: touches, minimising and closing.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(engine_tests PRIVATE Qt6::Gui Qt6::Quick Qt6::Test)
