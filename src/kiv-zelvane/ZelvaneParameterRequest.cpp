// The parameter bag of the management requests and its form body.
#include "kiv-zelvane/ZelvaneParameterRequest.h"

#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"

namespace Kiv
{
namespace Zelvane
{
ZelvaneParameterRequest::~ZelvaneParameterRequest() = default;

ZelvaneParameterRequest::Parameter& ZelvaneParameterRequest::Entry(const std::string& name)
{
    for (Parameter& parameter : m_parameters)
        if (parameter.name == name)
        {
            parameter = Parameter{name, {}, {}};
            return parameter;
        }
    return m_parameters.emplace_back(Parameter{name, {}, {}});
}

void ZelvaneParameterRequest::AddParameter(const std::string& name, const std::string& value)
{
    Entry(name).text.Set(value);
}

void ZelvaneParameterRequest::AddListParameter(const std::string& name, const std::vector<std::string>& items)
{
    Entry(name).items.Set(items);
}

std::string ZelvaneParameterRequest::SerializePayload() const
{
    Utils::Query::FormWriter writer(GetServiceRequestName());
    for (const Parameter& parameter : m_parameters)
    {
        // The name is encoded too: one holding "&" or "=" cannot add a parameter of its own.
        const std::string key = Utils::StringUtils::URLEncode(parameter.name.c_str());
        writer.Write(key, parameter.text);
        writer.Write(key, parameter.items);
    }
    return writer.Finish(ZELVANE_API_VERSION);
}

void ZelvaneParameterRequest::DumpBodyToUrl(Http::URI& uri) const
{
    uri.SetQueryString(SerializePayload());
}
} // namespace Zelvane
} // namespace Kiv
