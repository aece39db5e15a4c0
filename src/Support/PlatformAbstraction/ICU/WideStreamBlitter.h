// WideStreamBlitter: the stream converter of pairs whose bytes are the same on both sides (a copy).
#pragma once

#include "Support/PlatformAbstraction/ICU/AbstractWideStreamConverter.h"

namespace Ovrin
{
namespace Support
{
class WideStreamBlitter : public AbstractWideStreamConverter
{
public:
    WideStreamBlitter(EncodingType in_sourceEnc, EncodingType in_targetEnc, bool in_nulTerminate);
    ~WideStreamBlitter() override;

protected:
    /// Copies what fits; a code point may be cut, its rest goes into the next target. A cursor beyond its buffer
    /// throws "InvalidBuffPos".
    void DoConvert() override;

    /// The same into the room less one code unit, in whole code units, then a zero code unit.
    void DoConvertWithNul() override;

private:
    void Copy(size_t in_room);
};
} // namespace Support
} // namespace Ovrin
