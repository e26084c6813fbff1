# The shared services: the notification icon, the balloon setting, dressing, centring, resize
# layout, Explorer, the local clock, the DPI and the request to a running copy.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Centring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeLayout.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Dpi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Explorer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotifyShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellDpi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WideText.cpp)
