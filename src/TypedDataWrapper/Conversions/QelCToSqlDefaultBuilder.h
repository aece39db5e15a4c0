// QelCToSqlDefaultBuilder: the default builder of a cell (C, S) of the C-to-SQL table.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/QelCToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
template <TDWType C, TDWType S> struct QelCToSqlDefaultBuilder
{
    /// A CToSqlBuilderFunc: a new converter over the cell's functor with the fields it captures (its limits fixed
    /// here, once). Checks nothing and fails only for lack of memory.
    static AutoPtr<ICToSqlConverter> Builder(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                                             IConversionFlagsSource* in_flags)
    {
        typedef CToSqlFunctor<C, S> Functor;
        return AutoPtr<ICToSqlConverter>(new QelCToSqlConverter<Functor>(
            MakeCToSqlFunctor<Functor>(CToSqlBuildContext(in_source, in_target, in_flags))));
    }
};
} // namespace Support
} // namespace Ovrin
