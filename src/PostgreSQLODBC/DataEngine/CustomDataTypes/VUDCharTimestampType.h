// VUDCharTimestampType: a TIMESTAMP value held as the service's text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWTimestamp.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// 1900-01-01 00:00:00 until a text or a typed value arrives.
class VUDCharTimestampType : public DSCharBaseDataType
{
public:
    explicit VUDCharTimestampType(const Support::SqlTypeMetadata& in_metadata);
    ~VUDCharTimestampType() override;

    /// The typed value, parsed first when the text is newer (a malformed timestamp throws 22007, changing nothing; a
    /// parameter text is read by VUDParameterText::ReadTimestamp).
    unsigned char* GetBuffer() override;

    /// YYYY-MM-DD hh:mm:ss, then for a non-zero fraction "." and six digits of microseconds, then " BC" for a
    /// negative year, in an owned buffer of at least 30 bytes; a field with more digits than its place throws
    /// "NumToStrConvFailed".
    void InitializeCharBuffer() override;

private:
    Support::TDWTimestamp m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
