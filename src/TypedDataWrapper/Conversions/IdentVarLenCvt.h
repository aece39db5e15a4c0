// IdentVarLenCvt: a variable-length value copied byte for byte (binary to binary, and text between two character
// types of the same encoding).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
/// No contract checks. The target takes the whole value: its length and converted length become the source's. A
/// target that grants less than asked keeps what it holds, with 01004.
class IdentVarLenCvt final : public SqlToSqlCvt<IdentVarLenCvt>
{
public:
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_IDENT_VAR_LEN, S, T>
{
    typedef IdentVarLenCvt type;
};
} // namespace Support
} // namespace Ovrin
