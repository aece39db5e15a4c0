// One named value handed to the endpoint rule engine: a boolean, a string or a list of strings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Endpoint
{
class EndpointParameter
{
public:
    enum class ParameterType : int32_t
    {
        BOOLEAN = 0,
        STRING = 1,
        STRING_ARRAY = 2,
    };
    /// Where the value came from; only the built-in parameters set it, nothing reads it.
    enum class ParameterOrigin : int32_t
    {
        NOT_SET = 0,
        BUILT_IN = 3,
    };

    EndpointParameter(std::string name, bool value, ParameterOrigin origin = ParameterOrigin::NOT_SET)
        : m_type(ParameterType::BOOLEAN), m_origin(origin), m_name(std::move(name)), m_boolValue(value)
    {
    }
    EndpointParameter(std::string name, std::string value, ParameterOrigin origin = ParameterOrigin::NOT_SET)
        : m_type(ParameterType::STRING), m_origin(origin), m_name(std::move(name)), m_stringValue(std::move(value))
    {
    }
    EndpointParameter(std::string name, const char* value, ParameterOrigin origin = ParameterOrigin::NOT_SET)
        : EndpointParameter(std::move(name), std::string(value), origin)
    {
    }
    EndpointParameter(std::string name, std::vector<std::string> value,
                      ParameterOrigin origin = ParameterOrigin::NOT_SET)
        : m_type(ParameterType::STRING_ARRAY), m_origin(origin), m_name(std::move(name)),
          m_stringArrayValue(std::move(value))
    {
    }
    EndpointParameter(const EndpointParameter&) = default;
    EndpointParameter(EndpointParameter&&) = default;
    EndpointParameter& operator=(const EndpointParameter&) = default;
    EndpointParameter& operator=(EndpointParameter&&) = default;

    ParameterType GetStoredType() const { return m_type; }
    ParameterOrigin GetOrigin() const { return m_origin; }
    const std::string& GetName() const { return m_name; }
    /// Only the getter of the stored type is meaningful.
    bool GetBoolValueNoCheck() const { return m_boolValue; }
    const std::string& GetStrValueNoCheck() const { return m_stringValue; }
    const std::vector<std::string>& GetStrArrayValueNoCheck() const { return m_stringArrayValue; }

private:
    ParameterType m_type;
    ParameterOrigin m_origin;
    std::string m_name;
    bool m_boolValue = false;
    std::string m_stringValue;
    std::vector<std::string> m_stringArrayValue;
};

using EndpointParameters = std::vector<EndpointParameter>;
} // namespace Endpoint
} // namespace Kiv
