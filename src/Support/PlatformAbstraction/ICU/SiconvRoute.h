// Which of the tools library's charset routines serves an encoding.
#pragma once

#include "Support/EncodingType.h"
#include "Support/qel-tools/siconv.h"

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// The routine type of an encoding: the encoding itself for 0 to 6, cp1252 for its alias "ibm-5348" (96),
/// SICONV_OTHER for every other encoding.
inline SICONV_TYPE GetSiconvType(EncodingType in_encoding)
{
    if (in_encoding >= ENC_UTF_8 && in_encoding <= ENC_CP1252)
        return static_cast<SICONV_TYPE>(in_encoding);
    return ENC_IBM_5348 == in_encoding ? SICONV_CP1252 : SICONV_OTHER;
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
