// The generated service models' enumerations from their wire texts by name hash, and back to the texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace EnumNames
{
/// The value (1, 2, ...) of the first hash in the table equal to the name's. For any other name: its hash while the
/// SDK runs, with the name kept in the SDK's overflow store (which logs a warning), else 0 (not set). No text is ever
/// compared, only hashes.
int32_t ValueForName(const std::string& name, std::span<const int> hashes);
/// The text of value 1, 2, ...; "" for 0 and for any value outside the table.
std::string NameForValue(int32_t value, std::span<const char* const> names);
} // namespace EnumNames
} // namespace Utils
} // namespace Kiv
