// VUDNumericFloatingConverter: the numeric values no exact value holds, NaN and the infinities (the server's "NaN",
// "Infinity" and "-Infinity") and texts of more digits than it holds, from NUMERIC or DECIMAL values held as text into
// the application's C FLOAT and C DOUBLE, which hold them or their nearest value.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/CachedDowncast.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class DSCharBaseDataType;

namespace VUDNumericSpecials
{
/// The floating value of the server's text of a special numeric value, "NaN", "Infinity" or "-Infinity" exactly as
/// the server writes them; empty for every other text.
std::optional<double> Read(const char* in_text, std::size_t in_length);

/// The server's text of a NaN or an infinity (either sign bit of a NaN); empty for a finite value.
std::string_view TextOf(double in_value);
} // namespace VUDNumericSpecials

/// A NUMERIC or DECIMAL value held as text to C FLOAT or C DOUBLE: the text of a special value is stored as that
/// floating value without a result; a text of more significant digits than the exact value holds as its nearest value
/// (VUDLongNumericText::NearestFloating), or beyond the type's range 0 with 22003 by sign, as a shorter number; every
/// other value, NULL included, goes to the standard converter (which refuses a text that is no number as before). The
/// source must be a DSCharBaseDataType (else the assertion exception).
class VUDNumericToFloatingConverter final : public Support::ISqlToCConverter
{
public:
    /// in_double: the target is C DOUBLE, else C FLOAT.
    VUDNumericToFloatingConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard, bool in_double);
    ~VUDNumericToFloatingConverter() override;

    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_standard;
    bool m_double;
    Support::CachedDowncast<DSCharBaseDataType> m_holder;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
