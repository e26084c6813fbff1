# The shortcut manager: link locations, shortcut files and the Links dialog.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LinkPaths.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LinkLocations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinksDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellLinks.cpp)
