// IParameterManager and IParameterModifier: the out-of-line destructors (the key functions of the interfaces).
#include "DSI/IParameterManager.h"

namespace Ovrin
{
namespace DSI
{
IParameterManager::~IParameterManager() = default;
IParameterModifier::~IParameterModifier() = default;
} // namespace DSI
} // namespace Ovrin
