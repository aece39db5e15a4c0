// The encoding name table and name matching through the table, its extra names and ICU's aliases.
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"

#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <unicode/ucnv.h>

#include <map>
#include <strings.h>

namespace Ovrin
{
namespace Support
{
const char* const ICUUtils::s_encodings[ENC_COUNT] = {
#define ENCODING(NAME, ICU_NAME, BYTES_PER_CODE_UNIT, ASCII_COMPATIBLE, MAX_CODE_UNITS) ICU_NAME,
#include "Support/PlatformAbstraction/ICU/Encodings.def"
};

namespace
{
/// Names that select a table row without being its ICU converter name.
struct ExtraEncodingName
{
    const char* name;
    EncodingType encoding;
};

constexpr ExtraEncodingName EXTRA_ENCODING_NAMES[] = {
    {"ISO-2022-JP-1", ENC_ISO_2022_LOCALE_JA_VERSION_1},
    {"JIS_Encoding", ENC_ISO_2022_LOCALE_JA_VERSION_1},
    {"SHIFT-JIS", ENC_SJIS},
    {"ISO-646-IRV", ENC_ISO_646_IRV_1991},
    {"ISO-2022-KR", ENC_ISO_2022_LOCALE_KO_VERSION_0},
    {"ISO-2022-JP", ENC_ISO_2022_LOCALE_JA_VERSION_0},
    {"ISO-2022-JP-2", ENC_ISO_2022_LOCALE_JA_VERSION_2},
    {"TIS-620", ENC_WINDOWS_874},
    {"WINDOWS-949", ENC_WINDOWS_949_2000},
    {"WINDOWS-936", ENC_WINDOWS_936_2000},
    {"WINDOWS-950", ENC_WINDOWS_950_2000},
    {"IBM-1363", ENC_IBM_1363_P11B_1998},
};

struct CaseInsensitiveLess
{
    bool operator()(const char* in_left, const char* in_right) const { return strcasecmp(in_left, in_right) < 0; }
};

typedef std::map<const char*, EncodingType, CaseInsensitiveLess> NameMap;

const NameMap& GetNameMap()
{
    static const NameMap s_map = []
    {
        NameMap map;
        for (int i = ENC_MIN; i <= ENC_MAX; ++i)
            map.emplace(ICUUtils::s_encodings[i], static_cast<EncodingType>(i));
        for (const ExtraEncodingName& extra : EXTRA_ENCODING_NAMES)
            map.emplace(extra.name, extra.encoding);
        return map;
    }();
    return s_map;
}

[[noreturn]] void ThrowEncodingNotRecognized()
{
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::EncodingNotRecog, -1, -1));
}
} // namespace

const char* ICUUtils::GetEncoding(EncodingType in_encType)
{
    OVRIN_ASSERT(ENC_MAX >= in_encType);
    OVRIN_ASSERT(0 <= in_encType);
    return s_encodings[in_encType];
}

EncodingType ICUUtils::GetEncodingEnum(const std::string& in_name)
{
    const NameMap& map = GetNameMap();
    NameMap::const_iterator found = map.find(in_name.c_str());
    if (map.end() != found)
        return found->second;
    OVRIN_TRACE(1, "Unrecognized converter name '%s'", in_name.c_str());

    UErrorCode status = U_ZERO_ERROR;
    const uint16_t aliasCount = ucnv_countAliases(in_name.c_str(), &status);
    if (0 == aliasCount)
    {
        OVRIN_TRACE(1, "'%s' not recognized", in_name.c_str());
        ThrowEncodingNotRecognized();
    }
    for (uint16_t i = 0; i < aliasCount; ++i)
    {
        status = U_ZERO_ERROR;
        const char* alias = ucnv_getAlias(in_name.c_str(), i, &status);
        if (U_FAILURE(status) || !alias)
        {
            OVRIN_TRACE(1, "ucnv_getAlias(\"%s\", %u) failed: %s", in_name.c_str(), static_cast<unsigned>(i),
                        u_errorName(status));
            ThrowEncodingNotRecognized();
        }
        found = map.find(alias);
        if (map.end() != found)
        {
            OVRIN_TRACE(2, "Found alias \"%s\"/%s", alias, s_encodings[found->second]);
            return found->second;
        }
    }
    OVRIN_TRACE(1, "'%s' not recognized", in_name.c_str());
    ThrowEncodingNotRecognized();
}

EncodingType ICUUtils::GetDefaultAnsiEncoding()
{
    const char* name = ucnv_getDefaultName();
    OVRIN_TRACE(2, "ucnv_getDefaultName()=%s", name ? name : "");
    return GetEncodingEnum(name ? name : "");
}
} // namespace Support
} // namespace Ovrin
