# lumex-drive without a client answers requests over the test content, from a fresh save folder.
set(driveSave ${CMAKE_CURRENT_BINARY_DIR}/drive-server-save)
add_test(NAME drive.ServerOnlyAnswersRequests
  COMMAND sh -c "rm -rf '${driveSave}' && printf 'request 7 1\\nrequest 15 1\\nrequest 10 1\\n' | \
'$<TARGET_FILE:lumex-drive>' --server-only --data '${driveSave}' --content '${CMAKE_CURRENT_LIST_DIR}/content'")
set_tests_properties(drive.ServerOnlyAnswersRequests PROPERTIES LABELS server
  PASS_REGULAR_EXPRESSION "\"UserUniqueIdentifier\":\"drive-player\".*\"Currencies\":\\[\\].*\"code\":500"
  FAIL_REGULAR_EXPRESSION "\"ok\":false")
