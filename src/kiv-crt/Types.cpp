// The wrappers' free functions over byte buffers, cursors, errors and Base64.
#include "kiv-crt/Types.h"

#include "kiv-c-common/encoding.h"
#include "kiv-c-common/error.h"

namespace Kiv
{
namespace Crt
{
const char* ErrorDebugString(int error) noexcept
{
    return kiv_error_debug_str(error);
}

int LastError() noexcept
{
    return kiv_last_error();
}

int LastErrorOrUnknown() noexcept
{
    int last = kiv_last_error();
    return last != KIV_ERROR_SUCCESS ? last : KIV_ERROR_UNKNOWN;
}

ByteBuf ByteBufFromEmptyArray(const uint8_t* array, size_t capacity) noexcept
{
    return kiv_byte_buf_from_empty_array(array, capacity);
}

ByteBuf ByteBufInit(kiv_allocator* allocator, size_t capacity) noexcept
{
    ByteBuf buf;
    kiv_byte_buf_init(&buf, allocator, capacity);
    return buf;
}

void ByteBufDelete(ByteBuf& buf) noexcept
{
    kiv_byte_buf_clean_up(&buf);
}

ByteCursor ByteCursorFromCString(const char* str) noexcept
{
    return kiv_byte_cursor_from_c_str(str);
}

ByteCursor ByteCursorFromString(const String& str) noexcept
{
    return kiv_byte_cursor_from_array(str.data(), str.size());
}

ByteCursor ByteCursorFromArray(const uint8_t* array, size_t len) noexcept
{
    return kiv_byte_cursor_from_array(array, len);
}

Vector<uint8_t> Base64Decode(const String& decoded) noexcept
{
    ByteCursor toDecode = ByteCursorFromString(decoded);
    size_t decodedLength = 0;
    if (kiv_base64_compute_decoded_len(&toDecode, &decodedLength) != KIV_OP_SUCCESS)
        return {};
    Vector<uint8_t> output(decodedLength, 0x00, StlAllocator<uint8_t>(ApiAllocator()));
    ByteBuf window = ByteBufFromEmptyArray(output.data(), output.size());
    if (kiv_base64_decode(&toDecode, &window) != KIV_OP_SUCCESS)
        return {};
    return output;
}
} // namespace Crt
} // namespace Kiv
