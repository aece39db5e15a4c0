// DSCharExactNumericType: a NUMERIC or DECIMAL value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The rebuilt text is a new buffer each time.
class DSCharExactNumericType : public DSCharBaseDataType
{
public:
    explicit DSCharExactNumericType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharExactNumericType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

protected:
    Support::TDWExactNumericType m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
