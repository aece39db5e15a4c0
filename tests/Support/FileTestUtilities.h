// Helpers of the file tests: a scratch directory, file contents, and the key of a thrown exception.
#pragma once

#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace OvrinTest
{
/// A fresh directory under /tmp, removed with its content at the end (or at ChildChecks::Exit in a death test's
/// child).
class ScratchDirectory
{
public:
    ScratchDirectory() : m_path(TemporaryDirectories::Make("ovrin-files")) {}
    ~ScratchDirectory() { TemporaryDirectories::Remove(m_path); }

    std::string Path(const std::string& in_name) const { return m_path + "/" + in_name; }
    Ovrin::Support::ovrin_wstring WPath(const std::string& in_name) const
    {
        return Ovrin::Support::ovrin_wstring::CreateFromUTF8(Path(in_name));
    }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

inline void WriteText(const std::string& in_path, const std::string& in_text)
{
    std::ofstream(in_path, std::ios::binary) << in_text;
}

inline std::string ReadText(const std::string& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& in_path)
{
    struct stat info;
    return 0 == lstat(in_path.c_str(), &info);
}

/// The message key of the ErrorException the call throws, "" when it throws none.
inline std::string KeyOf(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        return e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
    return "";
}
} // namespace OvrinTest
