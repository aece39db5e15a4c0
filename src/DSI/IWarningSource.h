// IWarningSource: an object that posts warnings to a listener and looks texts up through a message source.
#pragma once

#include "Support/SharedPtr.h"

namespace Ovrin
{
namespace Support
{
class IMessageSource;
class IWarningListener;
} // namespace Support

namespace DSI
{
class IWarningSource
{
public:
    virtual ~IWarningSource();

    /// A new reference to the message source.
    virtual Support::SharedPtr<Support::IMessageSource> GetMessageSource() = 0;

    /// The registered listener (not owned), or null.
    virtual Support::IWarningListener* GetWarningListener() = 0;
    virtual void RegisterWarningListener(Support::IWarningListener* in_listener) = 0;
};
} // namespace DSI
} // namespace Ovrin
