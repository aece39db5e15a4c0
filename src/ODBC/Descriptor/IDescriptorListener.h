// IDescriptorListener: told when an explicitly allocated descriptor that it uses is freed.
#pragma once

namespace Ovrin
{
namespace ODBC
{
class Descriptor;

class IDescriptorListener
{
public:
    virtual ~IDescriptorListener();

    /// The descriptor is being freed: stop using it.
    virtual void DropDescriptor(Descriptor* in_descriptor) = 0;
};
} // namespace ODBC
} // namespace Ovrin
