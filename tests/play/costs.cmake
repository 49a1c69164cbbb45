# What the longest tests cost, in seconds on the sanitizer build, so that CTest starts them first and a parallel run
# ends soon after its longest test. CTest runs the tests of most cost first; a test without a cost here takes its
# seconds from the build folder's last run, except a play test, which counts as a minute until it has one here: play
# tests are the longest, and one that is new would otherwise start last.
# A test program's list of tests is named by a variable that holds a name, compared as the name.
cmake_policy(PUSH)
cmake_policy(SET CMP0054 NEW)
set(costs
  "^EveryMap/TrackPlay\\.TrainsToEveryMine.*/California$" 175
  "^RandomInput\\.LeavesTheGameWholeAndSettled$" 160
  "^EveryMap/TrackPlay\\.TrainsToEveryMine.*/Colorado$" 145
  "^PlayBot\\.PlaysTheContinentUntilOhiosLastBuildingSiteIsFinished$" 135
  "^TutorialPlay\\.AFirstSessionDrawsTheCaptionsOfTheMapsButtons$" 115
  "^EveryMap/TrackPlay\\.TrainsToEveryMine.*/Ohio$" 100
  "^Steps/TutorialKillPlay\\." 115
  "^TradeOfficeLine\\." 85
  "^FirstSession/ThinAnswers\\." 75
  "^BattlePassPlay\\." 75
  "^ContinentPlay\\." 70
  "^RemoteJourney\\.MaintenanceIsSaid" 70
  "^EachWay/AnswerGoneWrong\\." 60
  "^EveryMap/TrackPlay\\.APlayerIsMade" 20)
set(defaultPlayCost 60)

get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "_tests_TESTS$")
foreach(variable IN LISTS variables)
  foreach(test IN LISTS ${variable})
    set(cost 0)
    if(variable STREQUAL "play_tests_TESTS")
      set(cost ${defaultPlayCost})
    endif()
    set(rest ${costs})
    while(rest)
      list(POP_FRONT rest pattern seconds)
      if(test MATCHES "${pattern}")
        set(cost ${seconds})
        break()
      endif()
    endwhile()
    if(cost)
      set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
  endforeach()
endforeach()
cmake_policy(POP)
