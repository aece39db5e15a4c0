// The fixture of the Kerberos unit tests: a binding over the scripted GSSAPI library, its control block and a
// recording logger; and helpers for library paths and the exceptions of the Kerberos classes.
#pragma once

#include "Support/ErrorException.h"
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/SupportTestDoubles.h"
#include "Support/SupportTestUtilities.h"
#include "TestPaths.h"
#include "fake/FakeGssControl.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace OvrinTest
{
/// Whether a library file is mapped into this process.
inline bool IsMapped(const std::string& in_path)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.size() >= in_path.size() && 0 == line.compare(line.size() - in_path.size(), in_path.size(), in_path))
            return true;
    }
    return false;
}

/// The message key and the parameters of the SDK exception the callable throws, "key(p1|p2...)".
template <typename Callable> std::string KeyAndParams(Callable&& in_callable)
{
    const Ovrin::Support::ErrorException e = CaughtErrorException(in_callable);
    std::string text = Utf8(e.GetMessageKeyOrText()) + "(";
    for (size_t i = 0; i < e.GetMessageParams().size(); ++i)
        text += (i ? "|" : "") + Utf8(e.GetMessageParams()[i]);
    return text + ")";
}

class FakeGssFixture : public ::testing::Test
{
protected:
    FakeGssFixture()
        : binding(std::vector<std::string>{OvrinTest::BesideTestProgram(OVRIN_FAKE_GSSAPI)}),
          log(Ovrin::Support::LOG_TRACE)
    {
    }

    void SetUp() override
    {
        // The test's own handle to the library the binding loads, for its control block.
        m_library = dlopen(OvrinTest::BesideTestProgram(OVRIN_FAKE_GSSAPI), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_library) << dlerror();
        auto controlFunction = reinterpret_cast<FakeGssControl* (*)()>(dlsym(m_library, "fake_gss_control"));
        ASSERT_NE(nullptr, controlFunction);
        control = controlFunction();
        *control = FakeGssControl{};
        control->initSteps = 1;
        control->acceptSteps = 1;
        std::snprintf(control->defaultPrincipal, sizeof(control->defaultPrincipal), "%s", "user@FAKE");
    }

    void TearDown() override
    {
        if (m_library)
            dlclose(m_library);
    }

    /// The recorded logger lines that begin with the prefix ("ERROR:", "INFO:", ...).
    std::vector<std::string> Lines(const std::string& in_prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines)
        {
            if (0 == line.rfind(in_prefix, 0))
                found.push_back(line);
        }
        return found;
    }

    Ovrin::Support::GSSAPIWrapper binding;
    RecordingLogger log;
    FakeGssControl* control = nullptr;

private:
    void* m_library = nullptr;
};
} // namespace OvrinTest
