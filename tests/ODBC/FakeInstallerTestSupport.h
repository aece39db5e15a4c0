// Test support of the settings suites: the control functions of the stand-in installer library.
#pragma once

#include <dlfcn.h>

#include <string>

namespace FakeInstallerTestSupport
{
/// The stand-in library's control functions, reached through a handle of its own; a library that does not load
/// leaves every function null.
struct FakeInstaller
{
    explicit FakeInstaller(const std::string& in_path) : handle(dlopen(in_path.c_str(), RTLD_NOW))
    {
        if (!handle)
            return;
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "fake_inst_reset"));
        add = reinterpret_cast<void (*)(const char*, const char*, const char*)>(dlsym(handle, "fake_inst_add"));
        setMode = reinterpret_cast<void (*)(int)>(dlsym(handle, "fake_inst_set_mode"));
        fail = reinterpret_cast<void (*)(int, int)>(dlsym(handle, "fake_inst_fail"));
        clearCalls = reinterpret_cast<int (*)()>(dlsym(handle, "fake_inst_clear_calls"));
        keyListCalls = reinterpret_cast<int (*)()>(dlsym(handle, "fake_inst_key_list_calls"));
        lastFile = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_inst_last_file"));
    }
    /// Frees the entries the test added, then lets the library go.
    ~FakeInstaller()
    {
        if (reset)
            reset();
        if (handle)
            dlclose(handle);
    }
    FakeInstaller(const FakeInstaller&) = delete;
    FakeInstaller& operator=(const FakeInstaller&) = delete;

    void* handle;
    void (*reset)() = nullptr;
    void (*add)(const char*, const char*, const char*) = nullptr;
    void (*setMode)(int) = nullptr;
    void (*fail)(int, int) = nullptr;
    int (*clearCalls)() = nullptr;
    int (*keyListCalls)() = nullptr;
    const char* (*lastFile)() = nullptr;
};
} // namespace FakeInstallerTestSupport
