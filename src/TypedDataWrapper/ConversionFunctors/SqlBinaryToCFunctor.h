// The functors of the binary sources (hexadecimal text, byte copies), the byte copy of character sources to C BINARY,
// and the copies of fixed-size value images that every fixed-length source shares. The bulk converters call them
// once per row.
#pragma once

#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
/// The stored bytes of a binary or character value to C BINARY, cut to the captured capacity (01004).
struct CopyBytesToCBinaryFunctor
{
    explicit CopyBytesToCBinaryFunctor(const SqlToCBuildContext& in_context)
        : capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        BinaryTypesConversion::CopyBytes(in_source, in_sourceLength, io_target, io_length, capacity, in_listener);
    }

    std::int64_t capacity; // the C buffer length at build time
};

/// The Size-byte image of a fixed-size value to C BINARY: a smaller captured capacity posts 22003 and reports the
/// capacity; the source length is not read.
template <std::size_t Size> struct CopyImageToCBinaryFunctor
{
    explicit CopyImageToCBinaryFunctor(const SqlToCBuildContext& in_context)
        : capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        BinaryTypesConversion::CopyImage(in_source, Size, io_target, io_length, capacity, in_listener);
    }

    std::int64_t capacity; // the C buffer length at build time
};

/// A fixed-size value copied into a C type of the same image (DATE to C DATE, DOUBLE to C DOUBLE): the size is
/// reported, nothing is checked or posted.
template <std::size_t Size> struct CopyFixedValueFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        io_length = static_cast<long>(Size);
        if (io_target)
            std::memcpy(io_target, in_source, Size);
    }
};

/// The capacity of a hexadecimal conversion: the captured one, or the length the call is given when that is less (a
/// window over the rest of the application's buffer, as a value delivered in pieces gives it).
constexpr std::int64_t HexCapacity(std::int64_t in_captured, long in_given)
{
    return in_given < in_captured ? in_given : in_captured;
}

/// Binary to C CHAR: hexadecimal text with the captured capacity (or the call's smaller one).
template <TDWType S>
requires(IsBinarySqlType(S)) struct SqlToCFunctor<S, TDW_C_CHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        BinaryTypesConversion::ConvertToChar(in_source, in_sourceLength, io_target, io_length,
                                             HexCapacity(capacity, io_length), in_listener);
    }

    std::int64_t capacity;
};

/// Binary to C WCHAR: hexadecimal text in the driver manager's encoding at build time, with the captured capacity (or
/// the call's smaller one).
template <TDWType S>
requires(IsBinarySqlType(S)) struct SqlToCFunctor<S, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : driverManagerEncoding(in_context.GetDriverManagerEncoding()),
          codeUnit(EncodingInfo::GetNumBytesInCodeUnit(driverManagerEncoding)),
          capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(HexCapacity(capacity, io_length));
        BinaryTypesConversion::ConvertToWChar(in_source, in_sourceLength, io_target, io_length, driverManagerEncoding,
                                              codeUnit, in_listener);
    }

    EncodingType driverManagerEncoding;
    std::int64_t codeUnit; // bytes of one code unit of driverManagerEncoding
    std::int64_t capacity;
};

/// Binary and character values to C BINARY: their stored bytes (a text in its own encoding, not converted).
template <TDWType S>
requires(IsBinarySqlType(S) || IsCharacterSqlType(S)) struct SqlToCFunctor<S, TDW_C_BINARY> : CopyBytesToCBinaryFunctor
{
    using CopyBytesToCBinaryFunctor::CopyBytesToCBinaryFunctor;
};
} // namespace Support
} // namespace Ovrin
