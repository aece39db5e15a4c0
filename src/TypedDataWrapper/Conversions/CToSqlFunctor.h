// The conversion functors of the C-to-SQL converters: the call every family implements, the polymorphic helper base,
// the build context from which functors capture what they need, and the length a functor asks of its target.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

#include <concepts>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class IConversionListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;

/// The functor of the cell (C, S) of the C-to-SQL table. Each source family defines the specializations of its
/// rows; a cell without a specialization has no converter.
///
/// The call has the shape of the SQL-to-C functors, so that functors of that shape serve both directions:
///     void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
///                     IConversionListener& in_listener)
/// in_source/in_sourceLength: the application's bytes (never negative); io_target: the SQL value's buffer; io_length:
/// the target's length on entry, the reported length on return (a negative report stands for its magnitude); results
/// are posted to the listener, and the call returns normally.
///
/// A functor whose target is a character or binary type provides RequestedLength(sourceLength): the target length the
/// converter sets before the call (it may update the functor's limit). Without it the target gets the size of the SQL
/// type's value. A functor that passes captured options to the call as further arguments provides
/// GetExtraArguments(), a tuple whose members follow the listener.
template <TDWType C, TDWType S> struct CToSqlFunctor;

/// What a builder may copy into a functor: read from the two descriptions (and the flags) when the converter is
/// built; the functor keeps copies, never references.
class CToSqlBuildContext
{
public:
    CToSqlBuildContext(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                       IConversionFlagsSource* in_flags)
        : m_source(in_source), m_target(in_target), m_flags(in_flags)
    {
    }

    /// The application buffer's size: the fixed length of a fixed-length C type, else the octet length bound.
    std::int64_t GetSourceCapacity() const;
    EncodingType GetSourceEncoding() const;
    std::int16_t GetSourcePrecision() const;
    std::int16_t GetSourceScale() const;
    std::int32_t GetSourceLeadingPrecision() const;

    /// The SQL length: characters of a character type, bytes of a binary type; 0 when none was given.
    std::uint64_t GetTargetLength() const;
    EncodingType GetTargetEncoding() const;
    std::int16_t GetTargetPrecision() const;
    std::int16_t GetTargetScale() const;
    std::int32_t GetTargetLeadingPrecision() const;

    /// A conversion option by the shared rule (AskConversionFlag), the SQL description's flags source first.
    bool GetOption(bool (IConversionFlagsSource::*in_query)() const) const;

    const SqlCTypeMetadata& GetSource() const { return m_source; }
    const SqlTypeMetadata& GetTarget() const { return m_target; }

private:
    const SqlCTypeMetadata& m_source;
    const SqlTypeMetadata& m_target;
    IConversionFlagsSource* m_flags;
};

/// Base of a polymorphic functor F of the cell (C, S): its one virtual operation is the conversion. Callers that
/// know F call it through the call operator below, which dispatches statically.
template <typename F, TDWType C, TDWType S> class CToSqlFunctorHelper
{
public:
    virtual ~CToSqlFunctorHelper() = default;

    virtual void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                         IConversionListener& in_listener) = 0;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        static_cast<F*>(this)->F::Convert(in_source, in_sourceLength, io_target, io_length, in_listener);
    }

protected:
    CToSqlFunctorHelper() = default;
    CToSqlFunctorHelper(const CToSqlFunctorHelper&) = default;
    CToSqlFunctorHelper& operator=(const CToSqlFunctorHelper&) = default;
};

/// A functor that computes its target's length from the source length.
template <typename F>
concept CToSqlFunctorWithRequestedLength = requires(F& in_functor, long in_length)
{
    {
        in_functor.RequestedLength(in_length)
        } -> std::convertible_to<std::uint64_t>;
};

/// A functor that receives captured options as further arguments of its call.
template <typename F>
concept CToSqlFunctorWithExtraArguments = requires(F& in_functor)
{
    in_functor.GetExtraArguments();
};

/// A reported length as a size: its magnitude, and 0 for the six lengths nearest the most negative long.
constexpr std::int64_t LengthMagnitude(long in_length)
{
    return in_length >= 0 ? in_length : in_length > -9223372036854775803L ? -static_cast<std::int64_t>(in_length) : 0;
}

namespace Impl
{
/// The SQL type of a cell functor, for the size of its value.
template <typename F> struct CToSqlFunctorTarget;
template <TDWType C, TDWType S> struct CToSqlFunctorTarget<CToSqlFunctor<C, S>>
{
    static constexpr TDWType value = S;
};
} // namespace Impl

/// The target length the converter sets before the functor runs: the functor's own, or the value size of its SQL
/// type.
template <typename F> std::uint64_t RequestedCToSqlLength(F& io_functor, long in_sourceLength)
{
    if constexpr (CToSqlFunctorWithRequestedLength<F>)
        return io_functor.RequestedLength(in_sourceLength);
    else
    {
        constexpr std::uint32_t size = GetTDWImageSize(Impl::CToSqlFunctorTarget<F>::value);
        static_assert(size > 0, "a fixed-size SQL target, or a functor that requests its length");
        return size;
    }
}

/// Builds the functor F from the context when it captures anything, else default-constructs it.
template <typename F> F MakeCToSqlFunctor(const CToSqlBuildContext& in_context)
{
    if constexpr (std::is_constructible_v<F, const CToSqlBuildContext&>)
        return F(in_context);
    else
        return F();
}

/// The one call of a functor, as the converter makes it.
template <typename F>
inline void InvokeCToSqlFunctor(F& io_functor, const void* in_source, long in_sourceLength, void* io_target,
                                long& io_length, IConversionListener& in_listener)
{
    if constexpr (CToSqlFunctorWithExtraArguments<F>)
        std::apply([&](auto... in_arguments)
                   { io_functor(in_source, in_sourceLength, io_target, io_length, in_listener, in_arguments...); },
                   io_functor.GetExtraArguments());
    else
        io_functor(in_source, in_sourceLength, io_target, io_length, in_listener);
}
} // namespace Support
} // namespace Ovrin
