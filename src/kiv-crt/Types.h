// The wrappers' shared value types and small free functions: runtime strings and byte vectors, byte buffers and
// cursors, last-error accessors and a Base64 decoder.
#pragma once

#include "kiv-crt/StlAllocator.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Crt
{
using ByteBuf = kiv_byte_buf;
using ByteCursor = kiv_byte_cursor;
using String = std::basic_string<char, std::char_traits<char>, StlAllocator<char>>;
template <typename T> using Vector = std::vector<T, StlAllocator<T>>;
template <typename K, typename V>
using UnorderedMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, StlAllocator<std::pair<const K, V>>>;
template <typename T> using Optional = std::optional<T>;
using StringView = std::string_view;

/// kiv_error_debug_str of the code.
const char* ErrorDebugString(int error) noexcept;
/// The calling thread's last runtime error.
int LastError() noexcept;
/// The calling thread's last runtime error, or KIV_ERROR_UNKNOWN (3) when it is 0.
int LastErrorOrUnknown() noexcept;

/// Over caller memory: length 0, that capacity, owning nothing.
ByteBuf ByteBufFromEmptyArray(const uint8_t* array, size_t capacity) noexcept;
ByteBuf ByteBufInit(kiv_allocator* allocator, size_t capacity) noexcept;
void ByteBufDelete(ByteBuf& buf) noexcept;
/// Without the terminator.
ByteCursor ByteCursorFromCString(const char* str) noexcept;
ByteCursor ByteCursorFromString(const String& str) noexcept;
ByteCursor ByteCursorFromArray(const uint8_t* array, size_t len) noexcept;

/// The decoded bytes of strict Base64 text; empty for empty text and on any failure, when LastError tells the two
/// apart (KIV_ERROR_INVALID_BASE64_STR for text that is not Base64).
Vector<uint8_t> Base64Decode(const String& decoded) noexcept;

/// The items of a runtime list (each stored as an Element) passed through the converter, in list order, in a vector
/// made with the wrappers' allocator.
template <typename Element, typename Converter>
auto ArrayListToVector(const kiv_array_list* list, Converter converter)
    -> Vector<decltype(converter(std::declval<const Element&>()))>
{
    Vector<decltype(converter(std::declval<const Element&>()))> items;
    size_t count = kiv_array_list_length(list);
    items.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        Element element;
        kiv_array_list_get_at(list, &element, i);
        items.push_back(converter(element));
    }
    return items;
}
} // namespace Crt
} // namespace Kiv
