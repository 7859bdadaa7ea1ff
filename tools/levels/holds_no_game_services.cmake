# Run by the test levels_hold_no_game_services: fails when the level tool holds a symbol of the
# game's player record, its sound or tips services or its advertising. The tool is the puzzle
# model, the table loader and the board's pictures; the game's services are no part of it.
#   cmake -DNM=nm -DBINARY=numpath-levels -P holds_no_game_services.cmake
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -C ${BINARY} failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]*(PlayerData|AudioMgr|TipsMgr|ADMgr|ADController)[^\n]*" found "${symbols}")
if(found)
  list(LENGTH found count)
  list(SUBLIST found 0 10 first)
  list(JOIN first "\n" lines)
  message(FATAL_ERROR "${BINARY} holds ${count} symbols of the game's services, among them:\n${lines}")
endif()
