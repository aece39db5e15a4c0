// IDriver: the conversion options from driver properties, and the swap-file folder.
#include "DSI/IDriver.h"

#include "Support/AttributeData.h"

namespace Ovrin
{
namespace DSI
{
IDriver::~IDriver() = default;

bool IDriver::IsPropertyOne(DSIDriverPropertyKey in_key) const
{
    return 1 == GetProperty(in_key)->GetUInt32Value();
}

bool IDriver::ShouldNumericToStringKeepLeadingZero() const
{
    return IsPropertyOne(DSI_DRIVER_KEEP_NUMSTRING_LEADING_ZERO);
}

bool IDriver::ShouldNumericToStringTruncateZero() const
{
    return IsPropertyOne(DSI_DRIVER_TRUNCATE_NUMSTRING_ZERO);
}

bool IDriver::IsPaddingIntervalLeadingField() const
{
    return IsPropertyOne(DSI_DRIVER_PAD_LEADING_INTERVAL_FIELD);
}

bool IDriver::IsKeepTimestampZeroFraction() const
{
    return IsPropertyOne(DSI_DRIVER_KEEP_TIMESTAMPSTRING_FRACTION_ZERO);
}

bool IDriver::IsKeepTimeZeroFraction() const
{
    return IsPropertyOne(DSI_DRIVER_KEEP_TIMESTRING_FRACTION_ZERO);
}

void IDriver::SetQuellornFileFolder(const Support::ovrin_wstring& in_folder)
{
    m_quellornFileFolder = in_folder;
}
} // namespace DSI
} // namespace Ovrin
