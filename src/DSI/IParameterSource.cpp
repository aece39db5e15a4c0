// IParameterSource: the out-of-line destructor (the key function of the interface).
#include "DSI/IParameterSource.h"

namespace Ovrin
{
namespace DSI
{
IParameterSource::~IParameterSource() = default;
} // namespace DSI
} // namespace Ovrin
