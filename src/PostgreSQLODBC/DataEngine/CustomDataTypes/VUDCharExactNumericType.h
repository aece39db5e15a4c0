// VUDCharExactNumericType: a NUMERIC or DECIMAL value held as the service's text, money texts included.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDCharExactNumericType : public DSCharExactNumericType
{
public:
    explicit VUDCharExactNumericType(const Support::SqlTypeMetadata& in_metadata);
    ~VUDCharExactNumericType() override;

    /// The typed value, parsed first when the text is newer; for a value of the money type (data-source type 790)
    /// through the money rules ($1,234.56, (1,234.56), 1.234,56 EUR...). The text itself is never changed: the
    /// money text is normalised in a copy. A text that is no number throws and changes nothing. A parameter text is
    /// read as the base reads it, money or not.
    unsigned char* GetBuffer() override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
