// LocalizableDiagnosticBuilder: builds a message reference of a component, a key and parameters.
#pragma once

#include "Support/LocalizableDiagnostic.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <string>

namespace Ovrin
{
namespace Support
{
/// Usable until the first Build(false); a spent builder (NULL key) raises InvalidOperationException on every use.
class LocalizableDiagnosticBuilder
{
public:
    /// A NULL key raises InvalidOperationException.
    LocalizableDiagnosticBuilder(int in_componentId, ovrin_wstring in_key, std::size_t in_paramCount = 0);

    // Each overload returns the builder itself so that calls can be chained. The order of the
    // calls is the order of the parameters in the finished message reference, whichever overloads
    // are mixed.
    LocalizableDiagnosticBuilder& AddParameter(LocalizableString in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(const ovrin_wstring& in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(const std::string& in_parameter);
    LocalizableDiagnosticBuilder& AddParameter(const char* in_parameter);
    // The three-argument form is for bytes whose encoding the caller knows. Length and encoding go
    // unchanged to the vector builder, which makes the text, so the length rules stated there hold
    // here too.
    LocalizableDiagnosticBuilder& AddParameter(const void* in_bytes, int in_length, EncodingType in_encoding);
    LocalizableDiagnosticBuilder& AddParameter(const wchar_t* in_text, int in_length);

    /// With true key and parameters are copied and the builder stays usable; with false they are moved out.
    LocalizableDiagnostic Build(bool in_keepBuilder = false);

private:
    // Raises InvalidOperationException when m_key is NULL, with in_function naming the refused
    // call. A new public method that uses the key or the parameters needs this call as its first
    // step.
    void CheckNotSpent(const char* in_function) const;

    // Doubles as the state of the builder: non-NULL while usable, NULL once Build(false) has taken
    // it. There is no separate flag, so nothing else may set it to NULL.
    ovrin_wstring m_key;
    // Plain value that Build(false) leaves in place; it says nothing about whether the builder is
    // still usable.
    int m_componentId;
    // Grows by one entry with each accepted AddParameter. Build(true) copies from it, so
    // parameters added afterwards appear only in diagnostics built later; Build(false) leaves it
    // empty.
    LocalizableStringVecBuilder m_parameters;
};
} // namespace Support
} // namespace Ovrin

/// Message references of a component and a key with zero to five parameters.
#define QEL_LOCALIZABLE_DIAG(component, key) (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 0).Build())
// The builder is a temporary that lives until the end of the full expression. Build() returns the
// diagnostic by value, so the result may be kept after the builder is gone. The default argument
// false moves key and parameters out, which is right here since the builder is not used again.
#define QEL_LOCALIZABLE_DIAG1(component, key, p1)                                                                      \
    (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 1).AddParameter(p1).Build())
// The third builder argument matches the number of AddParameter calls, so the vector gets its room
// once and does not grow while it is filled. Keep the two in step when adding a form.
#define QEL_LOCALIZABLE_DIAG2(component, key, p1, p2)                                                                  \
    (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 2).AddParameter(p1).AddParameter(p2).Build())
// The type of each argument picks its own AddParameter overload, so a std::string, an
// ovrin_wstring and a LocalizableString can be mixed in one call.
#define QEL_LOCALIZABLE_DIAG3(component, key, p1, p2, p3)                                                              \
    (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 3)                                             \
         .AddParameter(p1)                                                                                             \
         .AddParameter(p2)                                                                                             \
         .AddParameter(p3)                                                                                             \
         .Build())
// Each macro argument appears once in the expansion, so an argument with side effects is evaluated
// once.
#define QEL_LOCALIZABLE_DIAG4(component, key, p1, p2, p3, p4)                                                          \
    (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 4)                                             \
         .AddParameter(p1)                                                                                             \
         .AddParameter(p2)                                                                                             \
         .AddParameter(p3)                                                                                             \
         .AddParameter(p4)                                                                                             \
         .Build())
// The largest ready-made form. A message with more parameters, or one with raw bytes and a length,
// can be built by using the builder class directly.
#define QEL_LOCALIZABLE_DIAG5(component, key, p1, p2, p3, p4, p5)                                                      \
    (::Ovrin::Support::LocalizableDiagnosticBuilder((component), (key), 5)                                             \
         .AddParameter(p1)                                                                                             \
         .AddParameter(p2)                                                                                             \
         .AddParameter(p3)                                                                                             \
         .AddParameter(p4)                                                                                             \
         .AddParameter(p5)                                                                                             \
         .Build())
