# The Statistics window: the history's figures, the charts' geometry and drawing, the window.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypicalGaps.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartScheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsCharts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsWindow.cpp)
# The product throws nothing: without unwinding tables, objects with destructors pull in no
# exception runtime (which would triple the size of the exe).
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/ChartColours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartSummary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartScheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsCharts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypicalGaps.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)
