// JsonObject: the runtime's JSON object class; here only the two texts its objects share, which the runtime's start
// prepares and its stop frees.
#pragma once

#include "kiv-crt/Types.h"

namespace Kiv
{
namespace Crt
{
class JsonObject
{
public:
    /// Allocates "Failed to parse JSON" and the empty text through ApiAllocator(); does nothing when they exist.
    static void OnLibraryInit();

    /// Frees the two texts with the allocator that made them; does nothing when they do not exist.
    static void OnLibraryCleanup();

    /// The text of a parse failure; null outside the runtime's start and stop.
    static const String* ParseFailureText() noexcept;

    /// The shared empty text; null outside the runtime's start and stop.
    static const String* EmptyText() noexcept;
};
} // namespace Crt
} // namespace Kiv
