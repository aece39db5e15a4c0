// The shared texts of the runtime's JSON objects.
#include "kiv-crt/JsonObject.h"

#include <new>

namespace Kiv
{
namespace Crt
{
namespace
{
String* s_parseFailureText = nullptr;
String* s_emptyText = nullptr;
kiv_allocator* s_textsAllocator = nullptr;

String* newText(kiv_allocator* allocator, const char* text)
{
    void* memory = kiv_mem_acquire(allocator, sizeof(String));
    return new (memory) String(text, StlAllocator<char>(allocator));
}

void deleteText(String*& text)
{
    text->~String();
    kiv_mem_release(s_textsAllocator, text);
    text = nullptr;
}
} // namespace

void JsonObject::OnLibraryInit()
{
    if (s_parseFailureText != nullptr)
        return;
    s_textsAllocator = ApiAllocator();
    s_parseFailureText = newText(s_textsAllocator, "Failed to parse JSON");
    s_emptyText = newText(s_textsAllocator, "");
}

void JsonObject::OnLibraryCleanup()
{
    if (s_parseFailureText == nullptr)
        return;
    deleteText(s_parseFailureText);
    deleteText(s_emptyText);
    s_textsAllocator = nullptr;
}

const String* JsonObject::ParseFailureText() noexcept
{
    return s_parseFailureText;
}

const String* JsonObject::EmptyText() noexcept
{
    return s_emptyText;
}
} // namespace Crt
} // namespace Kiv
