/* Forced first into every product source: binds the printf family to the system's msvcrt. */
/* libstdc++'s configuration header switches mingw-w64's own C99 printf on for any C++ source,
   and that printf, with its floating-point formatter, costs about 20 KiB of the executable.
   Reading <stdio.h> before that header settles the declarations on msvcrt's functions (the
   program formats text through its own FormatText, over msvcrt's _vsnprintf). Format checking
   follows (ms_printf), so a conversion that msvcrt lacks, such as %zu, fails the build instead
   of printing garbage. */
#define __USE_MINGW_ANSI_STDIO 0
#include <stdio.h>
