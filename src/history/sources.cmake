# History: the data file's format, the data paths, the documents folder, the load and the
# save, the history list that shows the records, and the export of the records as a
# spreadsheet's file.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DataFileFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFileLedger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryCsv.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocumentsFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveQuestions.cpp)
# The product throws nothing: without unwinding tables, objects with destructors pull in no
# exception runtime (which would triple the size of the exe).
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/DataFileFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFileLedger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentsFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryCsv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveQuestions.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)
