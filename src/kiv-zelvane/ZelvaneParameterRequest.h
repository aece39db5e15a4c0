// The base of the management requests whose members are a parameter bag: named texts and lists in the order they
// were first set, written as the form body of every management request.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <string>
#include <vector>

namespace Kiv
{
namespace Zelvane
{
class ZelvaneParameterRequest : public ZelvaneRequest
{
public:
    /// One entry of the bag: its name and either its text or its list (the other one not set).
    struct Parameter
    {
        std::string name;
        Utils::FlaggedValue<std::string> text;
        Utils::FlaggedValue<std::vector<std::string>> items;
    };

    ~ZelvaneParameterRequest() override;

    /// Sets the parameter `name` to a text, written "<name>=<value>&". A name set before keeps its place and takes
    /// the new value (a list becomes a text).
    void AddParameter(const std::string& name, const std::string& value);
    /// Sets the parameter `name` to a list, written "<name>.member.<n>=<item>&" for each item from 1, "<name>=&" when
    /// empty. A name set before keeps its place and takes the new items (a text becomes a list).
    void AddListParameter(const std::string& name, const std::vector<std::string>& items);
    /// The bag in the order of the body.
    const std::vector<Parameter>& GetParameters() const { return m_parameters; }

    /// "Action=<operation>&", the bag's entries in order with names and values URL-encoded (each up to a NUL), then
    /// "Version=2012-12-01".
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

private:
    Parameter& Entry(const std::string& name);

    std::vector<Parameter> m_parameters;
};
} // namespace Zelvane
} // namespace Kiv
