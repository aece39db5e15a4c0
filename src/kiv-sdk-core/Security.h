// Wiping of secret material.
#pragma once

#include <cstddef>

namespace Kiv
{
namespace Security
{
/// Sets the bytes to zero in a way the compiler may not remove, even when the memory is freed right after.
void SecureMemClear(unsigned char* data, size_t length);
} // namespace Security
} // namespace Kiv
