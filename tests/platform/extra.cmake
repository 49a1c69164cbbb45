# The network tests serve their own peers on the loopback interface.
target_link_libraries(platform_tests PRIVATE Qt6::Network Qt6::WebSockets)
