// DSCharGuidType: a GUID value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWGuid.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The rebuilt text has 36 characters.
class DSCharGuidType : public DSCharBaseDataType
{
public:
    explicit DSCharGuidType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharGuidType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

private:
    Support::TDWGuid m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
