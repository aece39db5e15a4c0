// IAttributeChangedListener: told by an attribute store when an attribute was set.
#pragma once

namespace Ovrin
{
namespace ODBC
{
class IAttributeChangedListener
{
public:
    virtual ~IAttributeChangedListener();

    /// The value pointer and length as the application passed them.
    virtual void AttributeChanged(int in_attribute, void* in_value, int in_length) = 0;
};
} // namespace ODBC
} // namespace Ovrin
