// VUDWholeNumericParameter: a number the application binds as NUMERIC or DECIMAL, taken whole into the driver's
// numeric holder: the declared precision and scale describe the parameter, the server's column decides.
#pragma once

#include "Support/CachedDowncast.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/TDWType.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class DSCharExactNumericType;

/// A C FLOAT or C DOUBLE, C NUMERIC or C integer parameter to a NUMERIC or DECIMAL value held as text, whatever
/// precision and scale the binding declares: a floating value as the decimal of its shortest text that reads back as
/// the same value (0.1 and not 0.1000000000000000055511151231257827), NaN and the infinities as the server's words
/// (DSCharExactNumericType::SetSpecialValue); the numeric structure with the C description's scale (its own precision
/// and scale bytes are not read), an integer at scale 0; a zero of either sign as the positive zero. Nothing is cut,
/// rounded or refused here and no result is posted: the server rounds the text to its column and refuses what the
/// column cannot hold. A NULL source gives a NULL target. The target must be a DSCharExactNumericType (else the
/// assertion exception).
class VUDWholeNumericConverter final : public Support::ICToSqlConverter
{
public:
    /// Whether the C type is one this converter reads: FLOAT, DOUBLE, NUMERIC and the eleven integer types.
    static bool Reads(Support::TDWType in_cType);

    /// in_cType: the source's C type, one that Reads accepts (else the assertion exception at the first value).
    explicit VUDWholeNumericConverter(Support::TDWType in_cType);
    ~VUDWholeNumericConverter() override;

    Support::ConversionResult* Convert(Support::SqlCData& in_source, Support::SqlData& io_target) override;

private:
    Support::TDWType m_cType;
    Support::CachedDowncast<DSCharExactNumericType> m_holder;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
