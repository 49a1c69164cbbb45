# lumex-drive without a client answers requests over the test content, from a fresh save folder.
set(driveSave ${CMAKE_CURRENT_BINARY_DIR}/drive-server-save)
add_test(NAME drive.ServerOnlyAnswersRequests
  COMMAND sh -c "rm -rf '${driveSave}' && printf 'request 7 1\\nrequest 15 1\\nrequest 10 1\\n' | \
'$<TARGET_FILE:lumex-drive>' --server-only --data '${driveSave}' --content '${CMAKE_CURRENT_LIST_DIR}/content'")
set_tests_properties(drive.ServerOnlyAnswersRequests PROPERTIES LABELS server
  PASS_REGULAR_EXPRESSION "\"UserUniqueIdentifier\":\"drive-player\".*\"Currencies\":\\[\\].*\"code\":500"
  FAIL_REGULAR_EXPRESSION "\"ok\":false")

# Over the shipped content, a new player's first train goes to the first mine, and the answer carries the counters
# that the trip moved back to the client.
set(driveShippedSave ${CMAKE_CURRENT_BINARY_DIR}/drive-shipped-save)
add_test(NAME drive.ServerOnlySendsTheFirstTrainOverTheShippedContent
  COMMAND sh -c "rm -rf '${driveShippedSave}' && printf 'request 7 1\\nrequest 11 1\\nrequest 3 2 {\"TrainId\":2,\"MineId\":2}\\n' | \
'$<TARGET_FILE:lumex-drive>' --server-only --data '${driveShippedSave}'")
set_tests_properties(drive.ServerOnlySendsTheFirstTrainOverTheShippedContent PROPERTIES LABELS server
  PASS_REGULAR_EXPRESSION "\"poly_type\":\"StatisticChangeData\".*\"Assignment\":\\{\"Id\""
  FAIL_REGULAR_EXPRESSION "\"ok\":false|\"code\":500")

# A save folder that the game holds open is left alone: lumex-drive without a client refuses it, as the game does, and
# writes nothing into it.
set(driveHeldSave ${CMAKE_CURRENT_BINARY_DIR}/drive-held-save)
add_test(NAME drive.ServerOnlyLeavesASaveThatTheGameHasOpen
  COMMAND sh -c "rm -rf '${driveHeldSave}' && mkdir -p '${driveHeldSave}' && \
flock '${driveHeldSave}/.lock' sh -c \"printf 'request 7 1\\\\n' | '$<TARGET_FILE:lumex-drive>' --server-only --data '${driveHeldSave}'; echo exit \\$?\" 2>&1; \
test -e '${driveHeldSave}/UserTable.json' || echo untouched")
set_tests_properties(drive.ServerOnlyLeavesASaveThatTheGameHasOpen PROPERTIES LABELS server
  PASS_REGULAR_EXPRESSION "already running with the data folder.*exit 2.*untouched"
  FAIL_REGULAR_EXPRESSION "UserUniqueIdentifier")
