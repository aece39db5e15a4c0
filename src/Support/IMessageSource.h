// IMessageSource: where diagnostics are localized (implemented by the data-store layer over its message files).
#pragma once

#include "Support/ThreadSafeSharedObject.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

class IMessageSource : public ThreadSafeSharedObject
{
public:
    ~IMessageSource() override;

    /// The native error code of the message of that key and component (default locale); the text is dropped.
    virtual int GetNativeErrorCode(const ovrin_wstring& in_key, int in_componentId) = 0;

    /// The message text of the key in the component's message file for the locale. Failures are thrown.
    virtual void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                             ovrin_wstring& out_message) = 0;
    virtual void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                             ovrin_wstring& out_message, int& out_nativeErrorCode) = 0;

    /// The same with the parameters substituted into the text in their order.
    virtual void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                             const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message) = 0;
    virtual void LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                             const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message,
                             int& out_nativeErrorCode) = 0;
};
} // namespace Support
} // namespace Ovrin
