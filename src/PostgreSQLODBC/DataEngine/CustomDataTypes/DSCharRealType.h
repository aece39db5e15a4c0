// DSCharRealType: a REAL value held as text.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A text that is no number throws from GetBuffer.
class DSCharRealType : public DSCharBaseDataType
{
public:
    explicit DSCharRealType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharRealType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing; a
    /// parameter text is checked by VUDParameterText::ReadReal).
    unsigned char* GetBuffer() override;

    /// The text that reads back as the value, as a real and as a double precision alike (the round-trip text of the
    /// value widened to double).
    void InitializeCharBuffer() override;

private:
    float m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
