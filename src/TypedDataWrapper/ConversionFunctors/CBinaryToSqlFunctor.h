// The functors of the C BINARY parameter source: the application's bytes taken as they stand, as the content of a
// character or binary value (up to its length) or as the whole image of a fixed-size value.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// False (22003 invalid posted) when the 68 bytes are no valid exact-numeric image: a word count or sign that later
/// operations would trust.
bool CheckExactNumericImage(const void* in_image, IConversionListener& in_listener);
} // namespace Impl

/// BINARY to a character or binary type: the bytes unchanged (no hexadecimal form, no re-encoding, no terminator), all
/// of them whatever the SQL length (a parameter's column size is no limit of the value). More bytes than the target
/// holds: 22001, nothing copied.
template <TDWType S>
requires(IsCharacterSqlType(S) || IsBinarySqlType(S)) struct CToSqlFunctor<TDW_C_BINARY, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext&) {}

    std::uint64_t RequestedLength(long in_sourceLength) const { return TextLength(in_sourceLength); }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        if (in_sourceLength > io_length)
        {
            FunctorResults::PostStringTruncationError(in_listener);
            return;
        }
        if (io_target && in_sourceLength > 0)
            std::memcpy(io_target, in_source, static_cast<std::size_t>(in_sourceLength));
        io_length = in_sourceLength;
    }
};

/// BINARY to a fixed-size type: exactly the value's image (TIME: its packed 10 bytes), else 22003 invalid and the
/// value untouched. The bytes are not checked, except that an exact-numeric image must be valid (22003 invalid).
template <TDWType S>
requires(!IsCharacterSqlType(S) && !IsBinarySqlType(S) && S >= TDW_SQL_BIT &&
         S <= TDW_SQL_GUID) struct CToSqlFunctor<TDW_C_BINARY, S>
{
    static constexpr long SIZE = static_cast<long>(GetTDWImageSize(S));
    static constexpr long SOURCE_SIZE = TDW_SQL_TYPE_TIME == S ? 10 : SIZE;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = SIZE;
        if (SOURCE_SIZE != in_sourceLength)
        {
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
            return;
        }
        if constexpr (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S)
        {
            if (!Impl::CheckExactNumericImage(in_source, in_listener))
                return;
        }
        if (!io_target)
            return;
        if constexpr (TDW_SQL_TYPE_TIME == S)
        {
            // hour, minute, second at 0, 2, 4 and the fraction at 6, packed; the value has its fraction at 8.
            unsigned char* target = static_cast<unsigned char*>(io_target);
            std::memcpy(target, in_source, 6);
            std::memset(target + 6, 0, 2);
            std::memcpy(target + 8, static_cast<const unsigned char*>(in_source) + 6, 4);
        }
        else
            std::memcpy(io_target, in_source, static_cast<std::size_t>(SIZE));
    }
};
} // namespace Support
} // namespace Ovrin
