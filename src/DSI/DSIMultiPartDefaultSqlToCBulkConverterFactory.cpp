// DSIMultiPartDefaultSqlToCBulkConverterFactory: the two parts of the default tables.
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"

#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"

namespace Ovrin
{
namespace DSI
{
namespace Impl
{
Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
DefaultSqlToCBulkBuilderFuncGenerator::CreateFirstPart(IConnection& in_connection)
{
    return InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(in_connection);
}

Support::AutoPtr<Support::ISqlToCBulkConverterFactory>
DefaultSqlToCBulkBuilderFuncGenerator::CreateSecondPart(IConnection& in_connection)
{
    return InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(in_connection);
}
} // namespace Impl

template class DSIMultiPartDefaultSqlToCBulkConverterFactory<>;
} // namespace DSI
} // namespace Ovrin
