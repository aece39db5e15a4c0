// The exceptions of the converters.
#include "Support/PlatformAbstraction/ICU/ConversionErrors.h"

#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/SupportMessageKeys.h"
#include "Support/TypeConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include "Support/PlatformAbstraction/ICU/ICUUtils.h"

#include <unicode/ucnv.h>
#include <unicode/utypes.h>

#include <new>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
namespace
{
ovrin_wstring IcuStatusName(int in_icuStatus)
{
    return ovrin_wstring(u_errorName(static_cast<UErrorCode>(in_icuStatus)));
}
} // namespace

void ThrowICUConvError(int in_icuStatus)
{
    std::vector<ovrin_wstring> params;
    params.emplace_back(std::to_string(in_icuStatus));
    params.push_back(IcuStatusName(in_icuStatus));
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::ICUConvError, params, -1, -1));
}

void ThrowICUCreateUConverterErr(EncodingType in_encoding)
{
    std::vector<ovrin_wstring> params(1, ovrin_wstring(EncodingInfo::GetEncodingName(in_encoding)));
    OVRIN_THROW(
        ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::ICUCreateUConverterErr, params, -1, -1));
}

void ThrowICUEncodingError(int in_icuStatus, EncodingType in_source, EncodingType in_target,
                           const unsigned char* in_bytes, long in_byteCount)
{
    const size_t shown = (!in_bytes || in_byteCount <= 0) ? 0 : (in_byteCount < 2 ? 1 : 2);
    char hex[5] = {};
    if (shown)
        TypeConverter::ConvertToHexString(in_bytes, shown, hex, false);
    std::vector<ovrin_wstring> params;
    params.emplace_back(std::to_string(in_icuStatus));
    params.push_back(IcuStatusName(in_icuStatus));
    params.emplace_back(EncodingInfo::GetEncodingName(in_source));
    params.emplace_back(EncodingInfo::GetEncodingName(in_target));
    params.emplace_back(hex);
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::ICUEncodingError, params, -1, -1));
}

void ThrowSupportConversionError(const ovrin_wstring& in_messageKey)
{
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, in_messageKey, -1, -1));
}

UConverter* OpenICUConverter(EncodingType in_encoding)
{
    const char* name = ICUUtils::GetEncoding(in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (converter && (U_SUCCESS(status) || U_AMBIGUOUS_ALIAS_WARNING == status))
        return converter;
    if (converter)
        ucnv_close(converter);
    OVRIN_TRACE(1, "ucnv_open() failed with %s", u_errorName(status));
    if (U_MEMORY_ALLOCATION_ERROR == status)
        OVRIN_THROW(std::bad_alloc());
    ThrowICUCreateUConverterErr(in_encoding);
}

void ThrowInvalidStrOrBuffLen()
{
    OVRIN_THROW(
        ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen, -1, -1));
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
