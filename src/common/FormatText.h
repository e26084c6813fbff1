// Text formatted into a fixed buffer, as printf formats it; window-free.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into `text`, of `size` characters (at least 1), and always ends it with a NUL. Gives
// the text's length, or -1 when the whole text did not fit: `text` then holds its first
// `size` - 1 characters.
int FormatText(char* text, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int FormatTextList(char* text, size_t size, const char* format, va_list arguments) __attribute__((format(printf, 3, 0)));
