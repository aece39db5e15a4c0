// DSCharBitType: a bit value held as text: "0" reads as 0, any other text (also "f" and "false") as 1.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// One byte, 0 or 1.
class DSCharBitType : public DSCharBaseDataType
{
public:
    explicit DSCharBitType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharBitType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

private:
    std::uint8_t m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
