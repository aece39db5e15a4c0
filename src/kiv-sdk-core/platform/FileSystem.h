// The user's home directory, under which the SDK keeps its shared files.
#pragma once

#include <string>

namespace Kiv
{
namespace FileSystem
{
inline constexpr char PATH_DELIM = '/';

/// HOME, else the user database's entry of the real user; trimmed and ending in "/"; "" when neither gives one.
std::string GetHomeDirectory();
} // namespace FileSystem
} // namespace Kiv
