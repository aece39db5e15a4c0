// DSCharIntervalDaySecondType: an INTERVAL DAY TO SECOND value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The rebuilt text: an optional "-", the day, a blank, hh:mm:ss, and when the fraction is not zero "." and the
/// fraction in as many digits as the column's precision (0 to 9).
class DSCharIntervalDaySecondType : public DSCharBaseDataType
{
public:
    explicit DSCharIntervalDaySecondType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharIntervalDaySecondType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

private:
    Support::TDWDaySecondInterval m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
