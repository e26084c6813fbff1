# The interval timer: the main window and its controls, the interval rules, the counter's clock,
# the menu commands and Bulk Smoke.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IntervalRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CounterClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoRules.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BulkSmoke.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmPause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MinuteTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UptimeClock.cpp)
