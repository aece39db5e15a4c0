// VUDCharDoubleType: a FLOAT or DOUBLE value held as the service's text, reading the service's largest double.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharDoubleType.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The service's text of the largest double, rounded to 15 significant digits (it would overflow if parsed).
inline constexpr char ZELVANE_MAX_DOUBLE[] = "1.79769313486232e+308";

/// The double of the service's text: exactly ZELVANE_MAX_DOUBLE (the whole text) is the largest double, and the same
/// text after a minus the most negative one, not infinity; any other text is read by the floating-point reader, strict
/// or not (a text that does not parse then gives 0 and sets *out_failed, when given).
double ReadServiceDouble(const char* in_text, std::size_t in_length, bool in_strict, bool* out_failed = nullptr);

class VUDCharDoubleType : public DSCharDoubleType
{
public:
    explicit VUDCharDoubleType(const Support::SqlTypeMetadata& in_metadata);
    ~VUDCharDoubleType() override;

    /// As the base's, through ReadServiceDouble (strict); a parameter text through VUDParameterText::ReadDouble.
    unsigned char* GetBuffer() override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
