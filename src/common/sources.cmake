# Window-free helpers that several subsystems share: number reading, text formatted into fixed
# buffers, the records and their times, and UTF-16 paths.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FormatText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTime.cpp)
# The product throws nothing: without unwinding tables, objects with destructors pull in no
# exception runtime (which would triple the size of the exe).
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/HistoryRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordTime.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)
