// QelSqlToCConverter: the single-value SQL-to-C converter over a conversion functor held by value.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
/// Does the work common to all pairs: the contract checks, NULL, the call of the functor with the target buffer
/// and its current length, the stored length and the returned result. Allocates nothing of its own.
template <typename F> class QelSqlToCConverter final : public ISqlToCConverter
{
public:
    explicit QelSqlToCConverter(F in_functor) : m_functor(std::move(in_functor)) {}

    /// A NULL source gives a NULL target (the functor is not called, the target's length stays); otherwise the
    /// functor's last posted result (null when none), which the caller owns.
    ConversionResult* Convert(SqlData& in_source, SqlCData& io_target) override
    {
        OVRIN_ASSERT(!io_target.IsBufferValid() || io_target.GetBuffer());
        OVRIN_ASSERT(in_source.GetMetadata());
        OVRIN_ASSERT(io_target.GetMetadata());
        if (in_source.IsNull())
        {
            io_target.SetNull(true);
            return nullptr;
        }
        io_target.SetNull(false);
        long length = static_cast<long>(io_target.GetMetadata()->GetBufferLength());
        SingleRowConversionListener listener;
        InvokeSqlToCFunctor(m_functor, in_source.GetBuffer(), static_cast<long>(in_source.GetLength()),
                            io_target.IsBufferValid() ? io_target.GetBufferAtOffset() : nullptr, length, listener);
        io_target.SetLength(length);
        return listener.TakeResult();
    }

    F& GetFunctor() { return m_functor; }

private:
    F m_functor;
};
} // namespace Support
} // namespace Ovrin
