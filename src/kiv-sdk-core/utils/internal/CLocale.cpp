// The process-wide "C" locale object.
#include "kiv-sdk-core/utils/internal/CLocale.h"

namespace Kiv
{
namespace Utils
{
namespace Internal
{
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}
} // namespace Internal
} // namespace Utils
} // namespace Kiv
