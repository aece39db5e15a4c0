// Helpers of the support runtime's tests: assertion texts, exception keys, temporary directories and checks run in a
// child process.
#pragma once

#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace OvrinTest
{
/// The text of the std::runtime_error the callable throws ("" when it throws nothing or something else).
template <typename Callable>
std::string RuntimeErrorText(Callable&& in_callable)
{
    try
    {
        in_callable();
    }
    catch (const Ovrin::Support::ErrorException&)
    {
        return "<ErrorException>";
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "<other exception>";
    }
    return "";
}

/// True when the callable throws the assertion exception whose text ends with in_condition.
template <typename Callable>
::testing::AssertionResult ThrowsAssertion(Callable&& in_callable, const std::string& in_condition)
{
    const std::string text = RuntimeErrorText(in_callable);
    const bool prefixed = 0 == text.rfind("Assertion Failed at ", 0);
    const bool ends = text.size() >= in_condition.size() &&
                      0 == text.compare(text.size() - in_condition.size(), in_condition.size(), in_condition);
    if (prefixed && ends)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "assertion text was \"" << text << "\", expected it to end with \""
                                         << in_condition << "\"";
}

/// The ErrorException the callable throws (the test fails when it throws none).
template <typename Callable>
Ovrin::Support::ErrorException CaughtErrorException(Callable&& in_callable)
{
    try
    {
        in_callable();
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        return e;
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "threw another exception: " << e.what();
    }
    ADD_FAILURE() << "threw no ErrorException";
    return Ovrin::Support::ErrorException(Ovrin::Support::DIAG_INVALID, 0, Ovrin::Support::ovrin_wstring(L"none"));
}

/// The fields of each line of a listing of plain rows, split at blanks; "-" stands for an empty field and blank
/// lines are skipped.
inline std::vector<std::vector<std::string>> PlainRows(const std::string& in_text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(in_text);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;)
            row.push_back("-" == field ? std::string() : field);
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

inline std::string Utf8(const Ovrin::Support::ovrin_wstring& in_string)
{
    return in_string.IsNull() ? std::string("<NULL>") : in_string.GetAsUTF8();
}

/// Temporary directories of a test process, each "/tmp/<prefix>-XXXXXX", removed with their contents. The child
/// process of a death test runs no destructors: ChildChecks::Exit removes what the child made itself.
class TemporaryDirectories
{
public:
    /// A new directory ("" when none could be made), recorded with the process that made it.
    static std::string Make(const char* in_prefix)
    {
        std::string pattern = std::string("/tmp/") + in_prefix + "-XXXXXX";
        if (nullptr == mkdtemp(pattern.data()))
            return "";
        std::lock_guard<std::mutex> lock(Lock());
        Entries().push_back({pattern, getpid()});
        return pattern;
    }

    /// Removes the directory with its contents and forgets it.
    static void Remove(const std::string& in_path)
    {
        if (in_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(in_path, ignored);
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<Entry>& entries = Entries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& in_entry) { return in_entry.path == in_path; }),
                      entries.end());
    }

    /// Removes every directory this process made and has not removed (never one of the process it was forked from).
    static void RemoveOwn()
    {
        std::vector<std::string> own;
        {
            std::lock_guard<std::mutex> lock(Lock());
            for (const Entry& entry : Entries())
            {
                if (entry.maker == getpid())
                    own.push_back(entry.path);
            }
        }
        for (const std::string& path : own)
            Remove(path);
    }

private:
    struct Entry
    {
        std::string path;
        pid_t maker;
    };
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> s_entries;
        return s_entries;
    }
    static std::mutex& Lock()
    {
        static std::mutex s_lock;
        return s_lock;
    }
};

/// For checks inside a child process (death-test statements): reports a failed check on standard error and
/// counts it; the child removes the temporary directories it made and exits with the count.
struct ChildChecks
{
    int failures = 0;

    void Check(bool in_ok, const char* in_what)
    {
        if (!in_ok)
        {
            std::fprintf(stderr, "child check failed: %s\n", in_what);
            ++failures;
        }
    }

    [[noreturn]] void Exit() const
    {
        TemporaryDirectories::RemoveOwn();
        std::fflush(nullptr);
        std::_Exit(failures);
    }
};
} // namespace OvrinTest

#define CHILD_CHECK(checks, condition) (checks).Check((condition), #condition)
