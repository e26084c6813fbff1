# Start-up: AppState, the one program-wide record, and the message loop. WinMain (Main.cpp) is in neither list, so
# that the in-process tests can link everything else.
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageLoop.cpp)
