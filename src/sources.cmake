# The product's sources, shared by the Windows build and the native test build.
# Each subsystem lists its files in its own sources.cmake:
#   QUELLAR_CORE_SOURCES  window-free rules (no windows.h), also built and tested natively
#   QUELLAR_WIN32_SOURCES Win32 glue, built only for Windows
#   WinMain lives in app/Main.cpp, outside both lists, so tests can link everything else.
set(QUELLAR_CORE_SOURCES)
set(QUELLAR_WIN32_SOURCES)
# From the top down: start-up, the subsystems, the shared services and helpers.
foreach(subsystem app timer stats history links about shell common)
  include(${CMAKE_CURRENT_LIST_DIR}/${subsystem}/sources.cmake)
endforeach()
