// The message keys the in-memory test driver posts (rows of Support/MessageRegistry.def owned by MemoryDriver).
#pragma once

#include "Support/MessageKey.h"

#define OVRIN_MESSAGE_OWNER_MemoryDriver OVRIN_MESSAGE_PROBE
namespace Ovrin
{
namespace Msg
{
namespace MemoryDriver
{
#define OVRIN_MESSAGE OVRIN_MESSAGE_DECLARE_KEY
#include "Support/MessageRegistry.def"
} // namespace MemoryDriver
} // namespace Msg
} // namespace Ovrin
#undef OVRIN_MESSAGE_OWNER_MemoryDriver

namespace Ovrin
{
namespace MemoryDriver
{
/// The component of the driver's messages, its message file and the names in the prefix of its texts.
constexpr int MEMORY_DRIVER_COMPONENT = 900;
inline constexpr const char* MEMORY_DRIVER_MESSAGES = "MemoryDriverMessages";
inline constexpr const wchar_t* MEMORY_DRIVER_VENDOR = L"MemoryStore";
inline constexpr const wchar_t* MEMORY_DRIVER_COMPONENT_NAME = L"MemoryDriver";
} // namespace MemoryDriver
} // namespace Ovrin
