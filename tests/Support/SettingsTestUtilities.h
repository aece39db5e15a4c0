// Helpers of the settings tests: environment variables set for one scope, settings maps as text, trace files.
#pragma once

#include "Support/VariantMap.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace OvrinTest
{
/// Sets (or, with no value, unsets) an environment variable and puts the old state back at the end of the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* in_name, std::optional<std::string> in_value) : m_name(in_name)
    {
        if (const char* old = std::getenv(in_name))
            m_old = old;
        Apply(in_value);
    }
    ~ScopedEnv() { Apply(m_old); }

    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& in_value)
    {
        if (in_value)
            setenv(m_name.c_str(), in_value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

/// "key=value|key=value" of a settings map in its order.
inline std::string DumpSettings(const Ovrin::Support::VariantMap& in_map)
{
    std::string text;
    for (const Ovrin::Support::VariantMap::value_type& entry : in_map)
        text += (text.empty() ? "" : "|") + entry.first.GetAsUTF8() + "=" + entry.second.GetStringValue();
    return text;
}

inline std::string ReadWholeFile(const std::string& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace OvrinTest
