// VUDUtilityFactory: the driver's factories, and the function through which the driver object makes this one.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDUtilityFactory.h"

#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;

VUDUtilityFactory::VUDUtilityFactory() = default;

VUDUtilityFactory::~VUDUtilityFactory() = default;

AutoPtr<Support::SqlConverterFactory> VUDUtilityFactory::CreateSqlConverterFactory()
{
    return AutoPtr<Support::SqlConverterFactory>(new VUDSqlConverterFactory());
}

AutoPtr<Support::SqlDataFactory> VUDUtilityFactory::CreateSqlDataFactory()
{
    return AutoPtr<Support::SqlDataFactory>(new VUDSqlDataFactory());
}

AutoPtr<Support::UtilityFactory> MakeVUDUtilityFactory()
{
    return AutoPtr<Support::UtilityFactory>(new VUDUtilityFactory());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
