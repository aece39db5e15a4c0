// IMetadataFilterFactory: makes the filters of a catalog call from its arguments; a connection makes its factory
// once (DSIConnection::CreateMetadataFilterFactory).
#pragma once

namespace Ovrin
{
namespace DSI
{
class IMetadataFilterFactory
{
public:
    virtual ~IMetadataFilterFactory();
};
} // namespace DSI
} // namespace Ovrin
