// ISortKeyGetter: the null-free encoding of sort keys (groups of seven bits, bit 7 set in every byte).
#include "TypedDataWrapper/ISortKeyGetter.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
// Turns a byte string into one without zero bytes and back by regrouping its bits in sevens. The
// two length functions give the buffer sizes that EncodeNulls and DecodeNulls assert before they
// start. Both loops carry the bits left over from one byte to the next in residue, left-aligned,
// with their number in residueLength; the state repeats after seven plain or eight encoded bytes.
// Bits keep their order and bit 7 is constant, so encoded keys compare bytewise as the plain keys
// do.
std::string Bits(unsigned int in_byte)
{
    std::string bits(8, '0');
    for (int i = 0; i < 8; ++i)
    {
        if (in_byte & (0x80u >> i))
            bits[i] = '1';
    }
    return bits;
}

// Callers ask once before their loop, so the Bits strings are built only when tracing is on.
bool TraceAtLevel(int in_level)
{
    return ovrin_trace_mode.load(std::memory_order_relaxed) && ovrin_trace_level() >= in_level;
}
} // namespace

ISortKeyGetter::~ISortKeyGetter() = default;

unsigned long ISortKeyGetter::GetEncodeNullsBufferLength(const void*, unsigned long in_length)
{
    // The remainder test rounds up: 7 bytes give 8, while 8 bytes give 64 / 7 = 9 plus 1, so 10.
    return 8 * in_length / 7 + (0 != in_length % 7 ? 1 : 0);
}

unsigned long ISortKeyGetter::GetDecodeNullsBufferLength(const void*, unsigned long in_length)
{
    // Rounding down drops the padding: 10 encoded bytes hold 70 bits, which is 8 whole bytes and 6
    // padding bits.
    return 7 * in_length / 8;
}

unsigned long ISortKeyGetter::EncodeNulls(const void* in_variableSortKeyBuffer, unsigned long in_length,
                                          void* out_nonNullSortKeyBuffer, unsigned long in_nonNullSortKeyBufferLength)
{
    OVRIN_ASSERT(in_variableSortKeyBuffer);
    OVRIN_ASSERT(out_nonNullSortKeyBuffer);
    OVRIN_ASSERT(in_length != 0 && in_nonNullSortKeyBufferLength != 0);
    OVRIN_ASSERT(in_nonNullSortKeyBufferLength >=
                 ISortKeyGetter::GetEncodeNullsBufferLength(in_variableSortKeyBuffer, in_length));
    const unsigned char* currBuff = static_cast<const unsigned char*>(in_variableSortKeyBuffer);
    const unsigned char* const endBuff = currBuff + in_length;
    unsigned char* currNonNullBuff = static_cast<unsigned char*>(out_nonNullSortKeyBuffer);
    unsigned char* const endNonNullBuff = currNonNullBuff + in_nonNullSortKeyBufferLength;
    const bool trace = TraceAtLevel(4);

    unsigned int residue = 0; // the input bits not yet written, left-aligned in a byte
    int residueLength = 0;
    // The second condition keeps the loop going after the last input byte until its leftover bits
    // are written.
    while (currBuff != endBuff || residueLength > 0)
    {
        OVRIN_ASSERT(currNonNullBuff < endNonNullBuff);
        // When the input is used up, the previous byte is taken for the trace only; the flush
        // below does not use it.
        unsigned int currentByte = currBuff != endBuff ? *currBuff : (in_length ? currBuff[-1] : 0);
        unsigned int written = 0;
        // Seven leftover bits fill an output byte by themselves, so no input is consumed in this
        // pass. At the end of the input a shorter residue is written too, its low bits staying
        // zero as padding.
        if (currBuff == endBuff || 7 == residueLength)
        {
            written = (residue >> 1) | 0x80u;
            residue = 0;
            residueLength = 0;
        }
        else
        {
            // The residue goes just below bit 7 and the top bits of the new byte fill the rest.
            // For input FF 01 the first pass writes FF and keeps one bit (80), the second writes
            // 40 | 00 | 80 = C0 and keeps 40, and the flush writes A0.
            written = (residue >> 1) | (currentByte >> (residueLength + 1)) | 0x80u;
            residue = (currentByte << (7 - residueLength)) & 0xFFu;
            ++residueLength;
            ++currBuff;
        }
        *currNonNullBuff++ = static_cast<unsigned char>(written);
        if (trace)
        {
            OVRIN_TRACE(4, "Curr Byte [%s], Residue [%s], ResidueLength[%d], NonNullByte[%s]",
                        Bits(currentByte).c_str(), Bits(residue).c_str(), residueLength, Bits(written).c_str());
        }
    }
    return static_cast<unsigned long>(currNonNullBuff - static_cast<unsigned char*>(out_nonNullSortKeyBuffer));
}

unsigned long ISortKeyGetter::DecodeNulls(const void* in_nonNullSortKeyBuffer,
                                          unsigned long in_nonNullSortKeyBufferLength, void* out_variableSortKeyBuffer,
                                          unsigned long in_length)
{
    OVRIN_ASSERT(in_nonNullSortKeyBuffer);
    OVRIN_ASSERT(out_variableSortKeyBuffer);
    OVRIN_ASSERT(in_length >=
                 ISortKeyGetter::GetDecodeNullsBufferLength(in_nonNullSortKeyBuffer, in_nonNullSortKeyBufferLength));
    const unsigned char* currNonNullBuff = static_cast<const unsigned char*>(in_nonNullSortKeyBuffer);
    const unsigned char* const endNonNullBuff = currNonNullBuff + in_nonNullSortKeyBufferLength;
    unsigned char* currBuff = static_cast<unsigned char*>(out_variableSortKeyBuffer);
    unsigned char* const endBuff = currBuff + in_length;
    const bool trace = TraceAtLevel(3);

    unsigned int residue = 0;
    int residueLength = 0;
    while (currNonNullBuff != endNonNullBuff)
    {
        OVRIN_ASSERT(currBuff <= endBuff);
        unsigned int written = 0;
        if (0 == residueLength)
        {
            const unsigned int first = currNonNullBuff[0];
            // One encoded byte carries only seven bits, so a group needs a second byte to complete
            // its first plain byte.
            OVRIN_ASSERT(currNonNullBuff + 1 != endNonNullBuff);
            const unsigned int second = currNonNullBuff[1];
            // The shift and mask drop bit 7 of the first byte, and bit 6 of the second supplies
            // the last bit: FF C0 gives FE | 1 = FF.
            written = ((first << 1) | ((second >> 6) & 1u)) & 0xFFu;
            residue = (second << 2) & 0xFFu;
            residueLength = 6;
            currNonNullBuff += 2;
            if (trace)
            {
                OVRIN_TRACE(3, "Zero Residue!");
                OVRIN_TRACE(3,
                            "Curr NonNullByte1 [%s], currNonNUllByte2[%s], Residue [%s], ResidueLength[%d], "
                            "Byte[%s]",
                            Bits(first).c_str(), Bits(second).c_str(), Bits(residue).c_str(), residueLength,
                            Bits(written).c_str());
            }
        }
        else
        {
            const unsigned int current = *currNonNullBuff++;
            // Shifting left by one discards bit 7, then the top bits fill the places below the
            // residue. With six bits held, A0 becomes 40 and adds 40 >> 6 = 1.
            written = (residue | (((current << 1) & 0xFFu) >> residueLength)) & 0xFFu;
            // The 8 - residueLength bits just used and bit 7 are shifted out. From a residue of
            // one bit nothing remains, and the next pass starts a new group.
            residue = (current << (9 - residueLength)) & 0xFFu;
            --residueLength;
            if (trace)
            {
                OVRIN_TRACE(3, "Curr NonNullByte [%s], Residue [%s], ResidueLength[%d], Byte[%s]",
                            Bits(current).c_str(), Bits(residue).c_str(), residueLength, Bits(written).c_str());
            }
        }
        *currBuff++ = static_cast<unsigned char>(written);
    }
    if (residueLength > 0)
    {
        if (trace)
            OVRIN_TRACE(3, "Ignored Residue [%s], ResidueLength[%d]", Bits(residue).c_str(), residueLength);
        // EncodeNulls pads with zeros, so a set bit here cannot come from it: FF C1 leaves 04 and
        // throws, although the output byte is already written.
        if (0 != residue)
            OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::InvalidArgument));
    }
    return static_cast<unsigned long>(currBuff - static_cast<unsigned char*>(out_variableSortKeyBuffer));
}
} // namespace Support
} // namespace Ovrin
