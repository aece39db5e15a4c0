// The message registry (Support/MessageRegistry.def) as constexpr tables, with the rules every row must follow.
#pragma once

#include <cstddef>

namespace Ovrin
{
namespace DSI
{
namespace MessageRegistry
{
/// One message of the registry.
struct Row
{
    const char* owner; // the library that declares the key
    int componentId;
    const char* key;
    int nativeCode;
    unsigned paramCount;
    const char* text; // UTF-8
};

/// One package of the SDK's files: a component and its display name.
struct Package
{
    int componentId;
    const char* defaultComponent;
};

inline constexpr Row ROWS[] = {
#define OVRIN_MESSAGE(OWNER, COMPONENT, KEY, NATIVE_CODE, PARAM_COUNT, TEXT)                                           \
    {#OWNER, COMPONENT, #KEY, NATIVE_CODE, PARAM_COUNT, TEXT},
#include "Support/MessageRegistry.def"
};
inline constexpr std::size_t ROW_COUNT = sizeof(ROWS) / sizeof(ROWS[0]);

inline constexpr Package PACKAGES[] = {
#define OVRIN_MESSAGE_PACKAGE(COMPONENT, DEFAULT_COMPONENT_NAME) {COMPONENT, DEFAULT_COMPONENT_NAME},
#include "Support/MessageRegistry.def"
};

/// One package of a driver's own message file, which the driver registers for its component.
struct DriverPackage
{
    int componentId;
    const char* defaultComponent;
    const char* fileName; // base name, as given to RegisterMessages
};

inline constexpr DriverPackage DRIVER_PACKAGES[] = {
#define OVRIN_MESSAGE_DRIVER_PACKAGE(COMPONENT, DEFAULT_COMPONENT_NAME, FILE) {COMPONENT, DEFAULT_COMPONENT_NAME, FILE},
#include "Support/MessageRegistry.def"
};

constexpr bool SameText(const char* in_left, const char* in_right)
{
    while (*in_left && *in_left == *in_right)
    {
        ++in_left;
        ++in_right;
    }
    return *in_left == *in_right;
}

/// Every "%" of the text opens a placeholder %k% with k from 1 to the count, and each k is used.
constexpr bool UsesExactlyItsParams(const char* in_text, unsigned in_paramCount)
{
    bool used[32] = {};
    if (in_paramCount > 32)
        return false;
    for (const char* p = in_text; *p; ++p)
    {
        if ('%' != *p)
            continue;
        unsigned number = 0;
        const char* digits = ++p;
        while (*p >= '0' && *p <= '9' && number < 1000)
            number = number * 10 + static_cast<unsigned>(*p++ - '0');
        if (p == digits || '%' != *p || 0 == number || number > in_paramCount)
            return false;
        used[number - 1] = true;
    }
    for (unsigned i = 0; i < in_paramCount; ++i)
    {
        if (!used[i])
            return false;
    }
    return true;
}

/// The first row that breaks a rule (a text that does not use exactly its parameters, a native code of -1, a
/// component without a package of either kind, a key or native code already used in its component), or ROW_COUNT.
constexpr std::size_t FirstFaultyRow()
{
    for (std::size_t i = 0; i < ROW_COUNT; ++i)
    {
        const Row& row = ROWS[i];
        if (!UsesExactlyItsParams(row.text, row.paramCount) || -1 == row.nativeCode || !*row.key)
            return i;
        bool packaged = false;
        for (const Package& package : PACKAGES)
            packaged = packaged || package.componentId == row.componentId;
        for (const DriverPackage& package : DRIVER_PACKAGES)
            packaged = packaged || package.componentId == row.componentId;
        if (!packaged)
            return i;
        for (std::size_t j = 0; j < i; ++j)
        {
            if (ROWS[j].componentId == row.componentId &&
                (SameText(ROWS[j].key, row.key) || ROWS[j].nativeCode == row.nativeCode))
            {
                return i;
            }
        }
    }
    return ROW_COUNT;
}
} // namespace MessageRegistry
} // namespace DSI
} // namespace Ovrin
