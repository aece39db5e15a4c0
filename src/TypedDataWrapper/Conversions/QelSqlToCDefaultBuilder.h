// QelSqlToCDefaultBuilder: the default builder of a cell (S, C) of the SQL-to-C table.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

namespace Ovrin
{
namespace Support
{
template <TDWType S, TDWType C> struct QelSqlToCDefaultBuilder
{
    /// A SqlToCBuilderFunc: a new converter over the cell's functor with the fields it captures. Checks nothing and
    /// fails only for lack of memory.
    static AutoPtr<ISqlToCConverter> Builder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                             IConversionFlagsSource* in_flags)
    {
        typedef SqlToCFunctor<S, C> Functor;
        return AutoPtr<ISqlToCConverter>(new QelSqlToCConverter<Functor>(
            MakeSqlToCFunctor<Functor>(SqlToCBuildContext(in_source, in_target, in_flags))));
    }
};
} // namespace Support
} // namespace Ovrin
