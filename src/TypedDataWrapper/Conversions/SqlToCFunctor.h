// The conversion functors of the SQL-to-C converters: the call every family implements, the polymorphic helper
// base, and the build context from which functors capture what they need.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class IConversionListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;

/// The functor of the cell (S, C) of the SQL-to-C table. Each converter family defines the specializations of its
/// rows; a cell without a specialization has no converter.
///
/// The call, the same for the single-value converter and the bulk loops:
///     void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
///                     IConversionListener& in_listener)
/// in_source/in_sourceLength: the SQL value's bytes; io_target: the C value in the application buffer, or null when
/// there is no buffer (then only the length is reported); io_length: the buffer capacity on entry, the reported
/// length on return (the full length of a cut value, a negative number when no total can be given); results are
/// posted to the listener, at most one per value, and the call returns normally.
///
/// A functor that needs more than that captures it when it is built: it has a constructor taking a
/// SqlToCBuildContext and copies the fields it needs. A functor that passes one captured option to the call as a
/// further argument (the interval-to-text functors) provides GetExtraArgument() and a call operator taking that
/// argument after the listener.
template <TDWType S, TDWType C> struct SqlToCFunctor;

/// What a builder may copy into a functor: read from the two descriptions (and the flags) when the converter is
/// built; the functor keeps copies, never references.
class SqlToCBuildContext
{
public:
    SqlToCBuildContext(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                       IConversionFlagsSource* in_flags)
        : m_source(in_source), m_target(in_target), m_flags(in_flags)
    {
    }

    /// The C buffer length: the fixed length of a fixed-length C type, else the application's octet length.
    std::int64_t GetTargetBufferLength() const;
    EncodingType GetSourceEncoding() const;
    EncodingType GetTargetEncoding() const;

    /// The process-wide driver-manager encoding at build time.
    EncodingType GetDriverManagerEncoding() const;
    std::int16_t GetTargetPrecision() const;
    std::int16_t GetTargetScale() const;
    std::int32_t GetTargetLeadingPrecision() const;
    std::int16_t GetSourcePrecision() const;
    std::int32_t GetSourceLeadingPrecision() const;

    /// A conversion option: the answer of the SQL description's flags source when it has one, replaced by the
    /// answer of the builder's flags argument when that is not null; false when neither exists.
    bool GetOption(bool (IConversionFlagsSource::*in_query)() const) const;

    const SqlTypeMetadata& GetSource() const { return m_source; }
    const SqlCTypeMetadata& GetTarget() const { return m_target; }

private:
    const SqlTypeMetadata& m_source;
    const SqlCTypeMetadata& m_target;
    IConversionFlagsSource* m_flags;
};

/// Base of a polymorphic functor F of the cell (S, C): its one virtual operation is the conversion. Callers that
/// know F call it through the call operator below, which dispatches statically.
template <typename F, TDWType S, TDWType C> class SqlToCFunctorHelper
{
public:
    virtual ~SqlToCFunctorHelper() = default;

    virtual void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                         IConversionListener& in_listener) = 0;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        static_cast<F*>(this)->F::Convert(in_source, in_sourceLength, io_target, io_length, in_listener);
    }

protected:
    SqlToCFunctorHelper() = default;
    SqlToCFunctorHelper(const SqlToCFunctorHelper&) = default;
    SqlToCFunctorHelper& operator=(const SqlToCFunctorHelper&) = default;
};

/// A functor that receives a captured option as a further argument of its call.
template <typename F>
concept SqlToCFunctorWithExtraArgument = requires(F& in_functor)
{
    in_functor.GetExtraArgument();
};

/// Builds the functor F from the context when it captures anything, else default-constructs it.
template <typename F> F MakeSqlToCFunctor(const SqlToCBuildContext& in_context)
{
    if constexpr (std::is_constructible_v<F, const SqlToCBuildContext&>)
        return F(in_context);
    else
        return F();
}

/// The one call of a functor, as the single-value converter and the bulk loops make it.
template <typename F>
inline void InvokeSqlToCFunctor(F& io_functor, const void* in_source, long in_sourceLength, void* io_target,
                                long& io_length, IConversionListener& in_listener)
{
    if constexpr (SqlToCFunctorWithExtraArgument<F>)
        io_functor(in_source, in_sourceLength, io_target, io_length, in_listener, io_functor.GetExtraArgument());
    else
        io_functor(in_source, in_sourceLength, io_target, io_length, in_listener);
}
} // namespace Support
} // namespace Ovrin
