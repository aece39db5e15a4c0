// The functors of SQL GUID sources: text, wide text, the 20-byte image to C BINARY and the 16 GUID bytes to C GUID.
// The bulk converters call them once per row.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/GuidTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
// A GUID's Valid flag is never looked at: an unset value prints and copies its bytes like any other.

/// GUID to C CHAR: the 36-character text and a NUL when the captured capacity exceeds 36, else 22003, nothing
/// written and the capacity reported.
template <> struct SqlToCFunctor<TDW_SQL_GUID, TDW_C_CHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const std::int64_t room = NonNegativeCapacity(capacity);
        if (room <= static_cast<std::int64_t>(TDWGuid::TEXT_LENGTH))
        {
            io_length = static_cast<long>(room);
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
            return;
        }
        io_length = TDWGuid::TEXT_LENGTH;
        if (!io_target)
            return;
        TDWGuid guid;
        std::memcpy(&guid, in_source, sizeof guid);
        guid.ToCharArray(static_cast<char*>(io_target), true);
    }

    std::int64_t capacity;
};

/// GUID to C WCHAR in the driver manager's encoding at build time.
template <> struct SqlToCFunctor<TDW_SQL_GUID, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : driverManagerEncoding(in_context.GetDriverManagerEncoding()), capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        TDWGuid guid;
        std::memcpy(&guid, in_source, sizeof guid);
        io_length = static_cast<long>(capacity);
        GuidTypesConversion::ConvertGuidToWChar(guid, in_sourceLength, io_target, io_length, driverManagerEncoding,
                                                in_listener);
    }

    EncodingType driverManagerEncoding;
    std::int64_t capacity;
};

/// GUID to C BINARY: the 20-byte image (the GUID bytes, Valid and three zero bytes).
template <> struct SqlToCFunctor<TDW_SQL_GUID, TDW_C_BINARY> : CopyImageToCBinaryFunctor<sizeof(TDWGuid)>
{
    using CopyImageToCBinaryFunctor<sizeof(TDWGuid)>::CopyImageToCBinaryFunctor;
};

/// GUID to C GUID: the 16 bytes, 16 reported; the capacity is not looked at.
template <> struct SqlToCFunctor<TDW_SQL_GUID, TDW_C_GUID> : CopyFixedValueFunctor<GetTDWImageSize(TDW_C_GUID)>
{
};
} // namespace Support
} // namespace Ovrin
