// What the SQL-to-SQL converter families share: options, code units, granted lengths and widening.
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include <limits>

namespace Ovrin
{
namespace Support
{
// Gives the converter families their common steps: reading options at build time, asserting the
// kind of text, sizing a target and writing ASCII into it. The functions keep no state and work on
// the values passed in. WidenInto does not enlarge its target, so the length must be set
// beforehand, as GrantLength does.
bool SqlToSqlBuildContext::GetOption(bool (IConversionFlagsSource::*in_query)() const) const
{
    return AskConversionFlag(m_target.GetConversionFlagsSource(), m_flags, in_query);
}

namespace SqlToSqlSupport
{
void CheckTextSource(const SqlData& in_source, bool in_wide)
{
    if (in_wide)
        OVRIN_ASSERT(in_source.GetMetadata()->IsWideCharacterType());
    else
        OVRIN_ASSERT(in_source.GetMetadata()->IsCharacterType());
}

void CheckTextTarget(const SqlData& in_target, bool in_wide)
{
    if (in_wide)
        OVRIN_ASSERT(in_target.GetMetadata()->IsWideCharacterType());
    else
        OVRIN_ASSERT(in_target.GetMetadata()->IsCharacterType());
}

std::uint32_t CodeUnitBytes(const SqlData& in_value)
{
    return static_cast<std::uint32_t>(CharacterCodeUnitWidth(in_value.GetMetadata()->GetEncoding()));
}

std::uint32_t GrantLength(SqlData& io_target, std::uint64_t in_length)
{
    // Checked before the cast, which would turn 4294967296 into 0.
    OVRIN_ASSERT(in_length <= std::numeric_limits<std::uint32_t>::max());
    io_target.SetLength(static_cast<std::uint32_t>(in_length));
    return io_target.GetLength();
}

bool WidenInto(const char* in_text, std::size_t in_count, SqlData& io_target)
{
    const Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // Multiplied in 64 bits: 1073741824 characters of 4 bytes would wrap to 0 in 32.
    const std::uint64_t needed = static_cast<std::uint64_t>(in_count) * CodeUnitBytes(io_target);
    // An exact fit passes; the int limit also covers in_count, which never exceeds needed.
    if (needed > io_target.GetLength() || needed > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return false;
    // Empty text succeeds without a converter call; 5 characters in UTF-16 pass 5 and 10.
    return 0 == in_count || platform->GetWStringConverter()->ConvertFromASCIIString(
                                in_text, static_cast<int>(in_count), io_target.GetBuffer(), static_cast<int>(needed),
                                io_target.GetMetadata()->GetEncoding(), false);
}
} // namespace SqlToSqlSupport
} // namespace Support
} // namespace Ovrin
