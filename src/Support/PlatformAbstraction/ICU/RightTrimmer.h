// RightTrimmer: removes trailing spaces and tabs from character data held in any encoding.
#pragma once

#include "Support/EncodingType.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
class RightTrimmer
{
public:
    virtual ~RightTrimmer();

    /// A new trimmer for the encoding, owned by the caller: one that reads the code units in place for the UTF-16,
    /// UTF-32 and the single-byte encodings whose space and tab are the ASCII bytes, one that converts through
    /// UTF-16 for every other encoding.
    static RightTrimmer* CreateRightTrimmer(EncodingType in_encoding);

    /// The start and byte length of the data without trailing U+0020 and U+0009. The in-place trimmers return the
    /// input buffer; the converting one returns its own buffer, replaced by its next call.
    virtual std::pair<const unsigned char*, unsigned int> RightTrim(const unsigned char* in_buffer,
                                                                    unsigned int in_lengthInBytes) = 0;
};
} // namespace Support
} // namespace Ovrin
