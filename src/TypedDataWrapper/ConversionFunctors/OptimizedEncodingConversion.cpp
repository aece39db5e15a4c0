// The shared body of the optimised character conversions over the tools library's fast charset routines.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/TypeConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/buf.h"
#include "TypedDataWrapper/TypedDataWrapperMessageKeys.h"

#include <cstring>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
namespace OptimizedCharImpl
{
/// Bytes of the stack buffer through which the rest of a cut value is counted.
constexpr std::size_t COUNTING_BUFFER_SIZE = 32768;

/// The general error for bytes a fast routine rejects, naming the source encoding and up to two bytes in hex.
[[noreturn]] void ThrowBadInput(EncodingType in_sourceEncoding, const unsigned char* in_bytes, std::size_t in_count)
{
    const std::size_t shown = in_count >= 2 ? 2 : in_count;
    char hex[5] = {};
    TypeConverter::ConvertToHexString(in_bytes, shown, hex, false);
    std::vector<ovrin_wstring> params;
    params.emplace_back(ICUUtils::GetEncoding(in_sourceEncoding));
    params.emplace_back(hex);
    OVRIN_THROW(
        ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::TypedDataWrapper::ICUBadInputErr, params, -1, -1));
}

/// Converts the input span into the output span: the input advances past what was consumed, the output count
/// becomes the bytes written. True when the output ran out of room first.
template <SICONV_TYPE Source, SICONV_TYPE Target>
bool DoSiconvConvert(EncodingType in_sourceEncoding, const unsigned char*& io_input, std::size_t& io_inputCount,
                     unsigned char* in_output, std::size_t& io_outputCount)
{
    BUF input{const_cast<unsigned char*>(io_input), io_inputCount, BUF_FLAG_MAPPED, 0, io_inputCount};
    BUF output{in_output, io_outputCount, BUF_FLAG_MAPPED, 0, 0};
    int result = siconv_proc_icu69_final<Source, Target>(&input, &output);
    if (SICONV_DONE == result && input.get != input.put)
        result = SICONV_INCOMPLETE; // a UTF-16 source ending in half a code unit
    if (SICONV_DONE == result || SICONV_TARGET_FULL == result)
    {
        io_outputCount = output.put - output.get;
        const std::size_t remaining = input.put - input.get;
        io_input += io_inputCount - remaining;
        io_inputCount = remaining;
        return SICONV_TARGET_FULL == result;
    }
    if (-1 == result)
        ThrowBadInput(in_sourceEncoding, input.data + input.get, input.put - input.get);
    Impl::throw_assertion_exception(__func__, __FILE__, __LINE__,
                                    "Ovrin::siconv_proc_icu69_final() returned unexpected result %d", result);
}

/// The first whole code units of the input's next character that fit into in_room bytes, written at in_output (that
/// character does not fit whole); the input does not move. Returns the bytes written.
template <SICONV_TYPE Source, SICONV_TYPE Target, int N>
std::size_t WriteCharacterHead(EncodingType in_sourceEncoding, const unsigned char* in_input, std::size_t in_inputCount,
                               unsigned char* in_output, std::size_t in_room)
{
    const std::size_t head = in_room / N * N;
    if (0 == head)
        return 0;
    unsigned char character[8]; // more than a character of any target
    std::size_t produced = sizeof character;
    DoSiconvConvert<Source, Target>(in_sourceEncoding, in_input, in_inputCount, character, produced);
    OVRIN_ASSERT(produced > head);
    std::memcpy(in_output, character, head);
    return head;
}

/// The bytes the rest of the input takes in the target encoding, converted through a stack buffer only to be
/// counted (kept out of the common path, which needs no such buffer).
template <SICONV_TYPE Source, SICONV_TYPE Target>
[[gnu::noinline]] std::size_t CountRest(EncodingType in_sourceEncoding, const unsigned char* in_input,
                                        std::size_t in_inputCount)
{
    unsigned char scratch[COUNTING_BUFFER_SIZE];
    std::size_t total = 0;
    bool more = true;
    while (more)
    {
        std::size_t count = sizeof scratch;
        more = DoSiconvConvert<Source, Target>(in_sourceEncoding, in_input, in_inputCount, scratch, count);
        total += count;
    }
    return total;
}
} // namespace OptimizedCharImpl
} // namespace

template <SICONV_TYPE Source, SICONV_TYPE Target, int N>
void DoOptimizedSqlToCEncodingConversion(const void* in_source, EncodingType in_sourceEncoding, long in_sourceLength,
                                         void* io_target, long& io_length, IConversionListener& in_listener)
{
    const unsigned char* input = static_cast<const unsigned char*>(in_source);
    std::size_t inputCount = static_cast<std::size_t>(TextLength(in_sourceLength));
    std::size_t written = 0;
    if (io_target)
    {
        if (io_length < N)
        {
            FunctorResults::PostStringTruncation(in_listener);
        }
        else
        {
            // The whole code units before the terminator's N bytes; the routine stops before a character that does
            // not fit, whose first units then end the buffer.
            unsigned char* target = static_cast<unsigned char*>(io_target);
            const std::size_t room = (static_cast<std::size_t>(io_length) / N - 1) * N;
            written = room;
            const bool full = OptimizedCharImpl::DoSiconvConvert<Source, Target>(in_sourceEncoding, input, inputCount,
                                                                                 target, written);
            if (!full)
            {
                std::memset(target + written, 0, N);
                io_length = static_cast<long>(written);
                return;
            }
            const std::size_t head = OptimizedCharImpl::WriteCharacterHead<Source, Target, N>(
                in_sourceEncoding, input, inputCount, target + written, room - written);
            std::memset(target + written + head, 0, N);
            FunctorResults::PostStringTruncation(in_listener);
        }
    }
    io_length =
        static_cast<long>(written + OptimizedCharImpl::CountRest<Source, Target>(in_sourceEncoding, input, inputCount));
}

#define OVRIN_OPTIMIZED_PAIR(SOURCE, TARGET, N)                                                                        \
    template void DoOptimizedSqlToCEncodingConversion<SOURCE, TARGET, N>(const void*, EncodingType, long, void*,       \
                                                                         long&, IConversionListener&);
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_UTF16LE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_UTF16BE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_UTF32LE, 4)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_UTF32BE, 4)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_LATIN1, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF8, SICONV_CP1252, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16LE, SICONV_UTF8, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16LE, SICONV_LATIN1, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16LE, SICONV_CP1252, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16BE, SICONV_UTF8, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16BE, SICONV_LATIN1, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_UTF16BE, SICONV_CP1252, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_UTF8, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_UTF16LE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_UTF16BE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_UTF32LE, 4)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_UTF32BE, 4)
OVRIN_OPTIMIZED_PAIR(SICONV_LATIN1, SICONV_CP1252, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_CP1252, SICONV_UTF8, 1)
OVRIN_OPTIMIZED_PAIR(SICONV_CP1252, SICONV_UTF16LE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_CP1252, SICONV_UTF16BE, 2)
OVRIN_OPTIMIZED_PAIR(SICONV_CP1252, SICONV_LATIN1, 1)
#undef OVRIN_OPTIMIZED_PAIR
} // namespace Support
} // namespace Ovrin
