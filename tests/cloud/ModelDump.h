// A flat text dump of a generated model's records and results, one line per member ("<path> = <value>", with "set"
// or "unset" after a record's members): what the reader tests compare, row by row and against golden dumps. The dump
// also notes which members it found present ("<class>.<member>": a record's flag raised, a result's member other than
// new). A model supplies, in its own namespace, DumpMembers(ModelDump&, prefix, value) for each record and result
// (over its member list and public accessors), DumpEnum(value) for each enumeration and Dump(value), found by
// argument-dependent lookup.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace CloudTest
{
class ModelDump
{
public:
    std::string Text() const { return m_out.str(); }
    /// The members found present, "<class>.<member>".
    const std::set<std::string>& Present() const { return m_present; }

    /// Notes a record's member present when its flag is up.
    void NoteFlag(const char* owner, const char* member, bool set)
    {
        if (set)
            m_present.insert(std::string(owner) + "." + member);
    }
    /// Notes a result's member present when it differs from a new one.
    template <typename T> void NoteValue(const char* owner, const char* member, const T& value)
    {
        if (!IsNew(value))
            m_present.insert(std::string(owner) + "." + member);
    }

    /// flag: 1 set, 0 unset, -1 a result's member (no flag).
    template <typename T> void Member(const std::string& path, const T& value, int flag)
    {
        if constexpr (std::is_enum_v<T>)
            Line(path, DumpEnum(value), flag);
        else if constexpr (std::is_same_v<T, std::string>)
            Line(path, Quoted(value), flag);
        else if constexpr (std::is_same_v<T, bool>)
            Line(path, value ? "true" : "false", flag);
        else if constexpr (std::is_arithmetic_v<T>)
            Line(path, Number(value), flag);
        else if constexpr (std::is_same_v<T, Kiv::Utils::DateTime>)
            Line(path, value.WasParseSuccessful() ? Timestamp(value) : "invalid", flag);
        else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>)
        {
            Line(path, "{" + std::to_string(value.size()) + "}", flag);
            for (const auto& [key, entry] : value)
                Line(path + "[" + Quoted(key) + "]", Quoted(entry), -1);
        }
        else if constexpr (IsVector<T>::value)
        {
            Line(path, "[" + std::to_string(value.size()) + "]", flag);
            for (size_t i = 0; i < value.size(); ++i)
                Member(path + "[" + std::to_string(i) + "]", value[i], -1);
        }
        else
        {
            if (flag != -1)
                Line(path, "{}", flag);
            DumpMembers(*this, path + ".", value);
        }
    }

private:
    template <typename T> static bool IsNew(const T& value)
    {
        if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
            return value == T{};
        else if constexpr (std::is_same_v<T, Kiv::Utils::DateTime>)
            return value.Millis() == 0 && value.WasParseSuccessful();
        else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::map<std::string, std::string>> ||
                           IsVector<T>::value)
            return value.empty();
        else
            return Dump(value) == Dump(T());
    }

    template <typename T> struct IsVector : std::false_type
    {
    };
    template <typename T> struct IsVector<std::vector<T>> : std::true_type
    {
    };

    void Line(const std::string& path, const std::string& value, int flag)
    {
        m_out << path << " = " << value << (flag == 1 ? " set" : flag == 0 ? " unset" : "") << "\n";
    }
    static std::string Timestamp(const Kiv::Utils::DateTime& value)
    {
        char millis[8];
        std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>((value.Millis() % 1000 + 1000) % 1000));
        return value.ToGmtString("%Y-%m-%dT%H:%M:%S") + millis + "Z";
    }
    template <typename N> static std::string Number(N value)
    {
        char text[64];
        auto end = std::to_chars(text, text + sizeof(text), value).ptr;
        return std::string(text, end);
    }
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "\"";
        for (unsigned char c : text)
        {
            if (c == '"' || c == '\\')
                quoted += std::string("\\") + static_cast<char>(c);
            else if (c < 0x20 || c >= 0x7f)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
                quoted += escaped;
            }
            else
                quoted += static_cast<char>(c);
        }
        return quoted + "\"";
    }

    std::ostringstream m_out;
    std::set<std::string> m_present;
};
} // namespace CloudTest
