// DSCharTimeType: a TIME value held as text; fractions of a second are dropped both ways.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWTime.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Only the first eight characters (hh:mm:ss) are parsed.
class DSCharTimeType : public DSCharBaseDataType
{
public:
    explicit DSCharTimeType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharTimeType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

private:
    Support::TDWTime m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
