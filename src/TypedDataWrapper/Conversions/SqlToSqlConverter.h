// The frame of the SQL-to-SQL converters, their builder, and what the converter families share: the code unit of an
// encoding, target lengths granted by SetLength, and narrow text widened into a target.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverterMatrix.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;

/// The frame of Convert that every converter of the SQL-to-SQL table follows:
///   1. the class's contract checks (Derived::CheckKinds), which raise the assertion exception;
///   2. a NULL source makes the target NULL and returns null; nothing else of the target changes;
///   3. otherwise the target's NULL flag is cleared, before the value is looked at, so that a failed conversion
///      leaves a target that is not NULL;
///   4.-6. Derived::ConvertValue sets the converted length (unless its class keeps the old one), converts, and
///      returns null or a result that the caller owns.
/// Converters keep nothing from one conversion to the next (the re-encoders their stream converter); one object
/// serves one thread at a time.
template <typename Derived> class SqlToSqlCvt : public ISqlToSqlConverter
{
public:
    ConversionResult* Convert(SqlData& in_source, SqlData& io_target) final
    {
        Derived& self = static_cast<Derived&>(*this);
        self.CheckKinds(in_source, io_target);
        if (in_source.IsNull())
        {
            io_target.SetNull(true);
            return nullptr;
        }
        io_target.SetNull(false);
        return self.ConvertValue(in_source, io_target);
    }

    /// No contract checks (the identity converters).
    static void CheckKinds(const SqlData&, const SqlData&) {}
};

/// What a builder may read for its converter: the conversion options, when it is built.
class SqlToSqlBuildContext
{
public:
    SqlToSqlBuildContext(const SqlTypeMetadata& in_target, IConversionFlagsSource* in_flags)
        : m_target(in_target), m_flags(in_flags)
    {
    }

    /// A conversion option by the shared rule (AskConversionFlag): the target description's flags source, replaced
    /// by the builder's flags argument when that is not null; false when neither exists.
    bool GetOption(bool (IConversionFlagsSource::*in_query)() const) const;

private:
    const SqlTypeMetadata& m_target;
    IConversionFlagsSource* m_flags;
};

/// The builder of a converter class XCvt (a SqlToSqlBuilderFunc): a new converter, which reads its options from the
/// context when it takes one. The metadata are not kept.
template <typename XCvt>
AutoPtr<ISqlToSqlConverter> SqlToSqlBuilder(const SqlTypeMetadata&, const SqlTypeMetadata& in_target,
                                            IConversionFlagsSource* in_flags)
{
    if constexpr (std::is_constructible_v<XCvt, const SqlToSqlBuildContext&>)
        return AutoPtr<ISqlToSqlConverter>(new XCvt(SqlToSqlBuildContext(in_target, in_flags)));
    else
        return AutoPtr<ISqlToSqlConverter>(new XCvt());
}

/// The converter class of a cell of the family F: each family's header defines it for its cells as a member type
/// named type.
template <SqlToSqlFamily F, TDWType S, TDWType T> struct SqlToSqlConverterFor;

namespace SqlToSqlSupport
{
/// The source must be narrow (in_wide false) or wide character data (assertion exception).
void CheckTextSource(const SqlData& in_source, bool in_wide);

/// The target must be narrow (in_wide false) or wide character data (assertion exception).
void CheckTextTarget(const SqlData& in_target, bool in_wide);

/// Bytes of one code unit of the value's encoding: 2 for UTF-16, 4 for UTF-32, 1 for every other encoding.
std::uint32_t CodeUnitBytes(const SqlData& in_value);

/// Asks the target for in_length bytes (an owned buffer grows, an attached holder throws InvalidOperationException)
/// and returns the length it then holds, which every copy into it respects. A length beyond 32 bits raises the
/// assertion exception.
std::uint32_t GrantLength(SqlData& io_target, std::uint64_t in_length);

/// Widens in_count ASCII characters into the target's buffer, one code unit of its encoding each, within its
/// length; false when they do not fit.
bool WidenInto(const char* in_text, std::size_t in_count, SqlData& io_target);

/// Returns what in_read(text, length) returns for the source's text: narrow text as it is, wide text narrowed to one
/// byte per code unit (a partial unit at the end ignored) in a buffer released on return. Wide text holding a
/// character above U+00FF gives 22018 (owned by the caller) without reading.
template <typename Read> ConversionResult* ReadSourceText(SqlData& in_source, bool in_wide, Read&& in_read)
{
    if (!in_wide)
        return in_read(reinterpret_cast<const char*>(in_source.GetBuffer()), std::size_t{in_source.GetLength()});
    Internal::NarrowedText narrowed;
    if (!narrowed.Narrow(in_source.GetBuffer(), in_source.GetLength(), in_source.GetMetadata()->GetEncoding()))
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    return in_read(narrowed.GetText(), narrowed.GetLength());
}
} // namespace SqlToSqlSupport
} // namespace Support
} // namespace Ovrin
