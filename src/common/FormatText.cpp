// Text formatted into a fixed buffer; window-free.
#include "common/FormatText.h"

#include <cstdio>

int FormatTextList(char* text, size_t size, const char* format, va_list arguments) {
#ifdef _WIN32
    // msvcrt's own form, called directly: the C99 form over it would measure a text that does
    // not fit by formatting it a second time. This one gives -1 for such a text, and ends a
    // text with a NUL only when there is room after it, so it is given one character less.
    const int length = _vsnprintf(text, size - 1, format, arguments);
#else
    const int length = std::vsnprintf(text, size, format, arguments);
#endif
    text[size - 1] = '\0';
    return length >= 0 && static_cast<size_t>(length) < size ? length : -1;
}

int FormatText(char* text, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatTextList(text, size, format, arguments);
    va_end(arguments);
    return length;
}
