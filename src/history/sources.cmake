list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFileFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statistics.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocumentsFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsCharts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsWindow.cpp)
# The product throws nothing: without unwinding tables, objects with destructors pull in no
# exception runtime (which would triple the size of the exe).
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/ChartGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFileFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentsFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsCharts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsWindow.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)
