// Conversions between test text and the runtime's byte cursors and buffers.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <string>

inline kiv_byte_cursor cursorOf(const std::string& text)
{
    return kiv_byte_cursor_from_array(text.data(), text.size());
}

inline std::string textOf(const kiv_byte_cursor& cursor)
{
    return cursor.len == 0 ? std::string() : std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

inline std::string textOf(const kiv_byte_buf& buffer)
{
    return textOf(kiv_byte_cursor_from_buf(&buffer));
}
