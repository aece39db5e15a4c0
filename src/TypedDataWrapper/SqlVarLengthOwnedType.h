// SqlVarLengthOwnedType: a variable-length character or binary value in a growable buffer that the holder owns.
#pragma once

#include "Support/AutoArrayPtr.h"
#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace Support
{
/// Starts with at most 256 bytes, grows by half its capacity at a time up to 65,535 bytes and to the exact length
/// above that, and never shrinks. While overridden it writes into another holder's buffer.
class SqlVarLengthOwnedType : public SqlDataTrivalGetBufferBase
{
public:
    /// Capacity and length: the metadata's octet length, at most 256 (a negative one counts as 0). The metadata
    /// must say TDW_BUFFER_OWNED (assertion exception).
    explicit SqlVarLengthOwnedType(const SqlTypeMetadata& in_metadata);
    ~SqlVarLengthOwnedType() override;

    /// Grows the buffer in use when it is smaller, then sets the length. An allocation failure leaves the old
    /// buffer and length in place.
    void SetLength(unsigned int in_length) override;

    /// Takes the array as the buffer in use (freeing the one held before); the length is the smaller of the
    /// given length and the array's capacity.
    virtual void SetBuffer(AutoArrayPtr<unsigned char> in_buffer, unsigned int in_length);

    /// Hands the array of the buffer in use to the caller; the holder is left empty with length 0.
    virtual AutoArrayPtr<unsigned char> TakeBuffer();

    /// The buffer in use.
    AutoArrayPtr<unsigned char>& GetOwnedBuffer() { return *m_bufferInUse; }

    /// Writes into the given buffer from now on (length 0).
    void OverrideDataBuffer(AutoArrayPtr<unsigned char>& io_buffer);

    /// Uses its own buffer again (length 0).
    void StopOverridingDataBuffer();

    /// Re-reads the data pointer after someone else changed the buffer in use.
    void UpdateBufferInUse() { m_data = m_bufferInUse->Get(); }

private:
    AutoArrayPtr<unsigned char> m_ownBuffer;
    AutoArrayPtr<unsigned char>* m_bufferInUse;
    unsigned char* m_data;
};
} // namespace Support
} // namespace Ovrin
