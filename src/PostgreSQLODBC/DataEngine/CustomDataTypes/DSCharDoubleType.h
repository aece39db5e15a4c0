// DSCharDoubleType: a FLOAT or DOUBLE value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A text that is no number throws from GetBuffer.
class DSCharDoubleType : public DSCharBaseDataType
{
public:
    explicit DSCharDoubleType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharDoubleType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    /// The text that reads back as the value (NumberConverter's round-trip text).
    void InitializeCharBuffer() override;

protected:
    double m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
