# About and web site: the About box, the referrer page and the web-site visit.
list(APPEND QUELLAR_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ReferrerPage.cpp)
list(APPEND QUELLAR_WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebSite.cpp)
