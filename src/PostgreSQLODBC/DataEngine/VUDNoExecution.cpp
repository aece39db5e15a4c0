// Stands until the driver's data types exist: the utility factory before them.
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "TypedDataWrapper/UtilityFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
Support::AutoPtr<Support::UtilityFactory> MakeVUDUtilityFactory()
{
    return Support::AutoPtr<Support::UtilityFactory>(new Support::UtilityFactory());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
