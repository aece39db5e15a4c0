// QelCToSqlConverter: the single-value C-to-SQL converter over a conversion functor held by value; the one frame that
// every parameter conversion runs in.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <utility>

namespace Ovrin
{
namespace Support
{
/// The largest length a value holder takes.
constexpr std::uint64_t MAX_SQL_DATA_LENGTH = 0xFFFFFFFFu;

/// Does the work common to all pairs: the contract checks, NULL, sizing the target to the functor's requested length,
/// the call, the converted length and the returned result. A successful conversion allocates nothing of its own.
template <typename F> class QelCToSqlConverter final : public ICToSqlConverter
{
public:
    explicit QelCToSqlConverter(F in_functor) : m_functor(std::move(in_functor)) {}

    /// A NULL source gives a NULL target (the functor is not called, the target's lengths stay, and the target may
    /// have no buffer). Otherwise the target is sized to the requested length (at most 2^32 - 1), the functor runs,
    /// the magnitude of the length it reports becomes the converted length and, when smaller, the target's length.
    /// Returns the functor's last posted result (null when none), which the caller owns. Missing metadata or buffers
    /// and a negative source length raise the assertion exception; exceptions of the functor or of SetLength pass
    /// through.
    ConversionResult* Convert(SqlCData& in_source, SqlData& in_target) override
    {
        OVRIN_ASSERT(in_source.GetMetadata());
        OVRIN_ASSERT(in_target.GetMetadata());
        if (in_source.IsNull())
        {
            // A NULL target needs no buffer: a holder sized 0 has none.
            in_target.SetNull(true);
            return nullptr;
        }
        OVRIN_ASSERT(in_source.GetBufferAtOffset());
        OVRIN_ASSERT(in_target.GetBuffer());
        in_target.SetNull(false);
        OVRIN_ASSERT(in_source.GetDataLength() >= 0);
        const long sourceLength = static_cast<long>(in_source.GetDataLength());
        const std::uint64_t requested = RequestedCToSqlLength(m_functor, sourceLength);
        const unsigned int requested32 =
            static_cast<unsigned int>(requested < MAX_SQL_DATA_LENGTH ? requested : MAX_SQL_DATA_LENGTH);
        in_target.SetLength(requested32);
        long length = static_cast<long>(in_target.GetLength());
        SingleRowConversionListener listener;
        InvokeCToSqlFunctor(m_functor, in_source.GetBufferAtOffset(), sourceLength, in_target.GetBuffer(), length,
                            listener);
        const std::int64_t converted = LengthMagnitude(length);
        in_target.SetConvertedLength(converted);
        if (converted < static_cast<std::int64_t>(requested32))
            in_target.SetLength(static_cast<unsigned int>(converted));
        return listener.TakeResult();
    }

    F& GetFunctor() { return m_functor; }

private:
    F m_functor;
};
} // namespace Support
} // namespace Ovrin
