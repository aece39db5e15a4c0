// IMetadataFilterFactory: the key function.
#include "DSI/Client/IMetadataFilterFactory.h"

namespace Ovrin
{
namespace DSI
{
IMetadataFilterFactory::~IMetadataFilterFactory() = default;
} // namespace DSI
} // namespace Ovrin
