# The network tests serve their own peers on the loopback interface, and the notification test its own D-Bus.
target_link_libraries(platform_tests PRIVATE Qt6::DBus Qt6::Network Qt6::WebSockets)
set_target_properties(platform_tests PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
