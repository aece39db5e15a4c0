// QELExactNumToQELExactNumCvt: a NUMERIC or DECIMAL fitted to the scale and precision of a NUMERIC or DECIMAL
// target; ConvertNumeric, the fitting, also serves the text and floating sources of exact targets.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
class TDWExactNumericType;

/// The source and target must be exact (assertion exception). The converted length is the size of the value.
class QELExactNumToQELExactNumCvt final : public SqlToSqlCvt<QELExactNumToQELExactNumCvt>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);

    /// Stores the source value at io_targetData with the target description's scale: digits beyond it are cut
    /// toward zero with 01S07 (ROUNDED_DOWN for a result of zero or above, else ROUNDED_UP), a value too large for
    /// the exact type at that scale is 22003 by the result's sign. A NUMERIC target (not a DECIMAL) also refuses a
    /// value of more digits than its precision: 22003 TOO_LARGE for a positive source, TOO_SMALL for a negative one.
    /// The short is not used. Null pointers or a description that is not exact raise the assertion exception.
    static ConversionResult* ConvertNumeric(const TDWExactNumericType* in_sourceData, short in_unused,
                                            TDWExactNumericType* io_targetData, const SqlTypeMetadata* in_targetMeta);
};

namespace ExactFitting
{
/// Rescales io_value to in_scale as ConvertNumeric does and, when in_precision is 0 or more, refuses a value of more
/// digits with 22003 by in_positive (by the rescaled value's sign when it is null), replacing a 01S07. Returns null or
/// a result that the caller owns.
ConversionResult* Fit(TDWExactNumericType& io_value, std::int16_t in_scale, int in_precision, const bool* in_positive);
} // namespace ExactFitting

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_EXACT_TO_EXACT, S, T>
{
    typedef QELExactNumToQELExactNumCvt type;
};
} // namespace Support
} // namespace Ovrin
