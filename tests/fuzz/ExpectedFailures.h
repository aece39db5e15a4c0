// The expected failures a fuzz target lets pass, each named by its exact exception type and its message key or
// assertion text; anything else (above all another assertion) escapes the target and is a finding.
#pragma once

#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/tcheck.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace OvrinFuzz
{
/// True when the exception is exactly of type T (a subclass does not count) with the message key and, when
/// in_parameter is given, that text among its message parameters.
template <typename T>
bool IsError(const std::exception& in_error, const char* in_key, const char* in_parameter = nullptr)
{
    if (typeid(in_error) != typeid(T))
        return false;
    const Ovrin::Support::ErrorException& error = static_cast<const T&>(in_error);
    if (error.GetMessageKeyOrText().GetAsUTF8() != in_key)
        return false;
    if (nullptr == in_parameter)
        return true;
    for (const Ovrin::Support::ovrin_wstring& parameter : error.GetMessageParams())
    {
        if (parameter.GetAsUTF8() == in_parameter)
            return true;
    }
    return false;
}

/// True when the exception is exactly std::runtime_error with that whole text. The assertion exception is a type of its
/// own.
inline bool IsRuntimeError(const std::exception& in_error, const char* in_text)
{
    return typeid(in_error) == typeid(std::runtime_error) && std::string(in_error.what()) == in_text;
}

/// True when the exception is the assertion exception (ToolsCheck::AssertionFailure, "Assertion Failed at
/// <function>:<file>:<line>: <condition>") raised in the function of the file for the condition.
inline bool IsAssertion(const std::exception& in_error, const char* in_function, const char* in_file,
                        const char* in_condition)
{
    if (typeid(in_error) != typeid(Ovrin::ToolsCheck::AssertionFailure))
        return false;
    const std::string text = in_error.what();
    const std::string start = std::string("Assertion Failed at ") + in_function + ":";
    const std::string end = std::string(": ") + in_condition;
    if (0 != text.rfind(start, 0) || text.size() < start.size() + end.size() ||
        0 != text.compare(text.size() - end.size(), end.size(), end))
        return false;
    // "<path>:<line>", the path as the compiler named the file.
    const std::string place = text.substr(start.size(), text.size() - end.size() - start.size());
    const std::string path = place.substr(0, place.rfind(':'));
    const std::string name = std::string("/") + in_file;
    return path == in_file ||
           (path.size() > name.size() && 0 == path.compare(path.size() - name.size(), name.size(), name));
}
} // namespace OvrinFuzz
