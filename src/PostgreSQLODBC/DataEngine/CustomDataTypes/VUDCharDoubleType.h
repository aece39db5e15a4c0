// VUDCharDoubleType: a FLOAT or DOUBLE value held as the service's text, reading the service's largest double.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharDoubleType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The service's text of the largest double, rounded to 15 significant digits (it would overflow if parsed).
inline constexpr char ZELVANE_MAX_DOUBLE[] = "1.79769313486232e+308";

class VUDCharDoubleType : public DSCharDoubleType
{
public:
    explicit VUDCharDoubleType(const Support::SqlTypeMetadata& in_metadata);
    ~VUDCharDoubleType() override;

    /// As the base's, but exactly ZELVANE_MAX_DOUBLE (the whole text) gives the largest double, and the same text
    /// after a minus the most negative one, not infinity.
    unsigned char* GetBuffer() override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
