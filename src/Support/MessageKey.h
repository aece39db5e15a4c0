// MessageKey: a message key of the message registry carrying its component and parameter count, and the macros
// with which each library declares the keys of the registry rows it owns.
#pragma once

#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
/// One row of Support/MessageRegistry.def as a constant: posting it with a number of parameters other than
/// PARAM_COUNT, or naming a key that is not in the registry, does not compile.
template <int Component, unsigned ParamCount> struct MessageKey
{
    static constexpr int COMPONENT_ID = Component;
    static constexpr unsigned PARAM_COUNT = ParamCount;

    const wchar_t* name; // the key as written in the message files

    /// The key as the message source takes it.
    ovrin_wstring Key() const { return ovrin_wstring(name); }
    operator ovrin_wstring() const { return Key(); }
};

/// The diagnostic of a key with exactly its parameters (any form LocalizableDiagnosticBuilder::AddParameter takes).
template <int Component, unsigned ParamCount, typename... Params>
LocalizableDiagnostic MakeDiagnostic(const MessageKey<Component, ParamCount>& in_key, Params&&... in_params)
{
    static_assert(sizeof...(Params) == ParamCount, "the message registry gives this key another parameter count");
    LocalizableDiagnosticBuilder builder(Component, in_key.Key(), ParamCount);
    (builder.AddParameter(std::forward<Params>(in_params)), ...);
    return builder.Build();
}

/// The parameters of a key as plain strings, checked against its count.
template <int Component, unsigned ParamCount, typename... Params>
std::vector<ovrin_wstring> MakeMessageParams(const MessageKey<Component, ParamCount>&, Params&&... in_params)
{
    static_assert(sizeof...(Params) == ParamCount, "the message registry gives this key another parameter count");
    return std::vector<ovrin_wstring>{ovrin_wstring(std::forward<Params>(in_params))...};
}
} // namespace Support
} // namespace Ovrin

// Declaring a library's keys: the library's header defines OVRIN_MESSAGE_OWNER_<Library> as OVRIN_MESSAGE_PROBE,
// defines OVRIN_MESSAGE as OVRIN_MESSAGE_DECLARE_KEY inside its namespace of keys, and includes the registry. Rows
// of every other owner expand to nothing, so a library sees only the keys it owns and those of the libraries below
// it whose headers it includes.
#define OVRIN_MESSAGE_PROBE ~, 1
#define OVRIN_MESSAGE_SECOND(a, b, ...) b
#define OVRIN_MESSAGE_IS_PROBE(...) OVRIN_MESSAGE_SECOND(__VA_ARGS__, 0, ~)
#define OVRIN_MESSAGE_CAT(a, b) OVRIN_MESSAGE_CAT_(a, b)
#define OVRIN_MESSAGE_CAT_(a, b) a##b
#define OVRIN_MESSAGE_WHEN_0(...)
#define OVRIN_MESSAGE_WHEN_1(...) __VA_ARGS__
#define OVRIN_MESSAGE_IF_OWNER(OWNER)                                                                                  \
    OVRIN_MESSAGE_CAT(OVRIN_MESSAGE_WHEN_, OVRIN_MESSAGE_IS_PROBE(OVRIN_MESSAGE_OWNER_##OWNER))
#define OVRIN_MESSAGE_DECLARE_KEY(OWNER, COMPONENT, KEY, NATIVE_CODE, PARAM_COUNT, TEXT)                               \
    OVRIN_MESSAGE_IF_OWNER(OWNER)                                                                                      \
    (inline constexpr ::Ovrin::Support::MessageKey<(COMPONENT), (PARAM_COUNT)> KEY{L## #KEY};)
