// GuidTypesConversion: a GUID value as wide text.
#pragma once

#include "Support/EncodingType.h"

namespace Ovrin
{
namespace Support
{
class IConversionListener;
struct TDWGuid;

class GuidTypesConversion
{
public:
    /// The 36-character upper-case text and (with in_terminate) a zero unit, one code unit of the encoding per
    /// character; io_length holds the capacity on entry (a negative one counts as 0). When the units do not fit:
    /// 22003 invalid, nothing written, the capacity reported (also without a target); else 36 units reported. The
    /// Valid flag is not looked at.
    static void ConvertGuidToWChar(const TDWGuid& in_guid, const long& in_sourceLength, void* out_target,
                                   long& io_length, const EncodingType& in_encoding, IConversionListener& in_listener,
                                   bool in_terminate = true);
};
} // namespace Support
} // namespace Ovrin
