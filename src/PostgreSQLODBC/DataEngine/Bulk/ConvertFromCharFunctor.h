// ConvertFromCharFunctor: the functor of the driver's text-parsed bulk cells: a row's server text parsed into the
// column's intermediate value, which the cell's single-value functor then converts.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/TDWType.h"
#include "TypedDataWrapper/TextParseFailure.h"

#include <concepts>
#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A parse policy that can refuse a text without raising: Parse gives PARSED or the reason the text is no value, and
/// Refusal(reason, text, length) the error that reading the same text as a single value raises.
template <typename Converter, typename Intermediate>
concept RefusingTextConverter = requires(const Converter& in_converter, const char* in_text, std::size_t in_length,
                                         Intermediate& out_value)
{
    {
        in_converter.Parse(in_text, in_length, out_value)
        } -> std::same_as<typename Converter::Outcome>;
    in_converter.Refusal(in_converter.Parse(in_text, in_length, out_value), in_text, in_length);
};

/// Posts the refusal of a text as the row's error. One body for each policy, not one in every cell that reads it.
template <typename Converter>
[[gnu::noinline]] void PostTextRefusal(const Converter& in_converter, typename Converter::Outcome in_outcome,
                                       const char* in_text, std::size_t in_length,
                                       Support::IConversionListener& in_listener)
{
    in_listener.Post(Support::TextParseFailure(in_converter.Refusal(in_outcome, in_text, in_length)));
}

/// S and C are the cell's SQL and C types. Converter is a parse policy: Parse(text, length, value) reads a text of
/// exactly length bytes (no terminator) into the value, raising what ends the conversion of the segment; a
/// RefusingTextConverter refuses a text instead, and the row then gets that refusal's error (a TextParseFailure) with
/// nothing written and its length left as the loop preset it. A policy constructible from the build context keeps
/// what it reads of the column's description (a money column's), else it has no state. Intermediate is the value
/// SqlToCFunctor<S, C> reads: made anew, value-initialised, for each row, and handed on with its size.
template <Support::TDWType S, Support::TDWType C, typename Converter, typename Intermediate>
class ConvertFromCharFunctor : Support::SqlToCFunctor<S, C>
{
public:
    typedef Support::SqlToCFunctor<S, C> ValueFunctor;

    static_assert(0 == Support::GetTDWImageSize(S) || sizeof(Intermediate) == Support::GetTDWImageSize(S),
                  "the intermediate value is the SQL type's native value");

    /// The value functor captures what it needs, as the single-value converter of the cell does.
    explicit ConvertFromCharFunctor(const Support::SqlToCBuildContext& in_context)
        : ValueFunctor(Support::MakeSqlToCFunctor<ValueFunctor>(in_context)),
          m_converter(Support::MakeSqlToCFunctor<Converter>(in_context))
    {
    }

    /// A null text or a negative length (other than the NULL mark, which never reaches a functor) breaks the
    /// segment's contract: the assertion exception.
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener)
    {
        OVRIN_ASSERT(in_source);
        OVRIN_ASSERT(in_sourceLength >= 0);
        const char* text = static_cast<const char*>(in_source);
        const std::size_t length = static_cast<std::size_t>(in_sourceLength);
        Intermediate value{};
        if constexpr (RefusingTextConverter<Converter, Intermediate>)
        {
            const typename Converter::Outcome outcome = m_converter.Parse(text, length, value);
            if (Converter::PARSED != outcome)
                return PostTextRefusal(m_converter, outcome, text, length, in_listener);
        }
        else
        {
            m_converter.Parse(text, length, value);
        }
        Support::InvokeSqlToCFunctor(static_cast<ValueFunctor&>(*this), &value, static_cast<long>(sizeof value),
                                     io_target, io_length, in_listener);
    }

private:
    [[no_unique_address]] Converter m_converter;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
