# GoogleTest's discovery marks a test skipped whenever its output says a test skipped, whatever the program answers.
# Here the program's answer stands: it fails a run with a display in which a test skipped (support/main.cpp), and
# passes a skip without one, as every test that skips waits for a display.
get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "_tests_TESTS$")
foreach(variable IN LISTS variables)
  foreach(test IN LISTS ${variable})
    set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "")
  endforeach()
endforeach()
