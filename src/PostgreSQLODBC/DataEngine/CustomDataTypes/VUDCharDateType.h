// VUDCharDateType: a DATE value held as the service's text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWDate.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// 1900-01-01 until a text or a typed value arrives.
class VUDCharDateType : public DSCharBaseDataType
{
public:
    explicit VUDCharDateType(const Support::SqlTypeMetadata& in_metadata);
    ~VUDCharDateType() override;

    /// The typed value, parsed first when the text is newer (a malformed date throws 22007 and changes nothing; a
    /// parameter text is read by VUDParameterText::ReadDate).
    unsigned char* GetBuffer() override;

    /// YYYY-MM-DD (the absolute year) and " BC" for a negative year, in an owned buffer of at least 14 bytes; a year
    /// or a field with more digits than its place throws "NumToStrConvFailed".
    void InitializeCharBuffer() override;

private:
    Support::TDWDate m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
