// The functors of the C GUID parameter source: the 36-character text to the character types (never cut: a column
// shorter than 36 characters, or of length 0, is 22003 invalid) and the copy to SQL GUID.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/GuidTypesConversion.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
/// GUID to a character type: the text in one code unit of the SQL encoding per character (no terminator).
template <TDWType S>
requires(IsCharacterSqlType(S)) struct CToSqlFunctor<TDW_C_GUID, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : encoding(in_context.GetTargetEncoding()), limit(CappedTextLimit(in_context, S, TDWGuid::TEXT_LENGTH))
    {
    }

    std::uint64_t RequestedLength(long) const { return limit; }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        TDWGuid guid;
        std::memcpy(static_cast<void*>(&guid), in_source, GetTDWImageSize(TDW_C_GUID));
        io_length = static_cast<long>(limit);
        if constexpr (IsWideCharacterSqlType(S))
            GuidTypesConversion::ConvertGuidToWChar(guid, in_sourceLength, io_target, io_length, encoding, in_listener,
                                                    false);
        else if (limit < TDWGuid::TEXT_LENGTH)
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        else
        {
            char text[TDWGuid::TEXT_LENGTH + 1];
            guid.ToCharArray(text, true);
            if (io_target)
                std::memcpy(io_target, text, TDWGuid::TEXT_LENGTH);
            io_length = TDWGuid::TEXT_LENGTH;
        }
    }

    EncodingType encoding; // of the SQL type
    std::uint64_t limit;   // the smaller of the SQL length and 36 characters, in bytes
};

/// GUID to SQL GUID: the 16 bytes, marked valid.
template <> struct CToSqlFunctor<TDW_C_GUID, TDW_SQL_GUID>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        io_length = sizeof(TDWGuid);
        if (!io_target)
            return;
        TDWGuid guid;
        std::memcpy(static_cast<void*>(&guid), in_source, GetTDWImageSize(TDW_C_GUID));
        guid.Valid = true;
        std::memcpy(io_target, &guid, sizeof guid);
    }
};
} // namespace Support
} // namespace Ovrin
