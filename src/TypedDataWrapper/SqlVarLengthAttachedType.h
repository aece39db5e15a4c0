// SqlVarLengthAttachedType: a variable-length value that points at a buffer someone else owns.
#pragma once

#include "TypedDataWrapper/SqlData.h"

namespace Ovrin
{
namespace Support
{
class SqlVarLengthAttachedType : public SqlDataTrivalGetBufferBase
{
public:
    /// No buffer and length 0; the metadata must say TDW_BUFFER_ATTACHED (assertion exception).
    explicit SqlVarLengthAttachedType(const SqlTypeMetadata& in_metadata);
    ~SqlVarLengthAttachedType() override;

    /// Points at the buffer; nothing is copied and nothing is freed later.
    void AttachBuffer(unsigned char* in_buffer, unsigned int in_length) override;

    /// Throws InvalidOperationException: the length comes with the buffer.
    void SetLength(unsigned int in_length) override;

private:
    unsigned char* m_data;
};
} // namespace Support
} // namespace Ovrin
