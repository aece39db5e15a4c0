// The "C" locale as a locale object, for number parsing and calendar printing that must not follow the process
// locale (applications that call setlocale(LC_ALL, "") would otherwise get decimal commas and German day names).
#pragma once

#include <locale.h>

namespace Kiv
{
namespace Utils
{
namespace Internal
{
/// Made once, kept for the life of the process.
locale_t CLocale();
} // namespace Internal
} // namespace Utils
} // namespace Kiv
