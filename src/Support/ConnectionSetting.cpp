// ConnectionSetting: the rule for adding allowed values.
#include "Support/ConnectionSetting.h"

namespace Ovrin
{
namespace Support
{
void ConnectionSetting::InsertValue(Variant in_value)
{
    if (Variant::TYPE_NULL == in_value.GetValueType())
        return;
    if (IsProcessed() && !m_values.empty())
        return;
    m_values.push_back(std::move(in_value));
}
} // namespace Support
} // namespace Ovrin
