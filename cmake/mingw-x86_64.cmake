# Compiles Quellar's code for 64-bit Windows with Debian's mingw-w64, as a check only: there
# pointers and handles are 64 bits wide, so code that keeps one in a 32-bit integer shows up
# as a warning. The shipped program is 32-bit (mingw-i686.cmake); nothing of this is linked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(QUELLAR_COMPILE_ONLY ON CACHE BOOL "Only compile the product's code (64-bit check)")
