// DSCharTimeType: a TIME value held as text; its fraction of a second is read, and dropped when the text is rebuilt.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "TypedDataWrapper/TDWTime.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The text is read as VUDConverterUtilities::ConvertStringToTime reads it (hh:mm:ss and a fraction, or the first
/// eight characters); the rebuilt text is hh:mm:ss.
class DSCharTimeType : public DSCharBaseDataType
{
public:
    explicit DSCharTimeType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharTimeType() override;

    /// The typed value, parsed first when the text is newer (strict: a bad text throws and changes nothing; a
    /// parameter text is read by VUDParameterText::ReadTime).
    unsigned char* GetBuffer() override;

    void InitializeCharBuffer() override;

private:
    Support::TDWTime m_value{};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
