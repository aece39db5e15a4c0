// LocalizableDiagnosticBuilder: a spent builder (NULL key) refuses every further use.
#include "Support/LocalizableDiagnosticBuilder.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/ovrin_throw.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
namespace
{
// The function name becomes the only parameter of the exception, so the message can say which call
// was refused. Marked noreturn because control does not come back to the caller's check.
[[noreturn]] void ThrowInvalidOperation(const char* in_function)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), std::vector<ovrin_wstring>{in_function}));
}
} // namespace

// The key is moved into the member and in_paramCount only reserves room: a count of 3 still starts
// with no parameters, and more than 3 may be added later.
LocalizableDiagnosticBuilder::LocalizableDiagnosticBuilder(int in_componentId, ovrin_wstring in_key,
                                                           std::size_t in_paramCount)
    : m_key(std::move(in_key)), m_componentId(in_componentId), m_parameters(in_paramCount)
{
    // The test reads m_key, not in_key, because in_key has already been moved from at this point.
    // A NULL key has to be refused here since it is the mark of a spent builder.
    if (m_key.IsNull())
        ThrowInvalidOperation("LocalizableDiagnosticBuilder::LocalizableDiagnosticBuilder");
}

// Changes nothing itself. Callers run it before they touch the parameters, so a refused call
// leaves the builder as it was.
void LocalizableDiagnosticBuilder::CheckNotSpent(const char* in_function) const
{
    if (m_key.IsNull())
        ThrowInvalidOperation(in_function);
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(LocalizableString in_parameter)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    // The parameter was taken by value, so a caller's lvalue costs one extra counted reference and
    // a temporary is handed on without one.
    m_parameters.AddParameter(std::move(in_parameter));
    return *this;
}

// The text constructor of LocalizableString is explicit, so an ovrin_wstring does not convert to
// the overload above. The vector builder makes the conversion.
LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(const ovrin_wstring& in_parameter)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(in_parameter);
    return *this;
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(const std::string& in_parameter)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(in_parameter);
    return *this;
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(const char* in_parameter)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(in_parameter);
    return *this;
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(const void* in_bytes, int in_length,
                                                                         EncodingType in_encoding)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(in_bytes, in_length, in_encoding);
    return *this;
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(const wchar_t* in_text, int in_length)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(in_text, in_length);
    return *this;
}

// The spent check comes first, so a second Build() after Build(false) raises the exception instead
// of giving a diagnostic with a NULL key.
LocalizableDiagnostic LocalizableDiagnosticBuilder::Build(bool in_keepBuilder)
{
    CheckNotSpent("LocalizableDiagnosticBuilder::Build");
    // The key is copied explicitly, and GetParameters() on the lvalue member gives a const
    // reference from which the by-value constructor argument is copied. The copied parameters
    // share their implementations with those left in the builder.
    if (in_keepBuilder)
        return LocalizableDiagnostic(m_componentId, ovrin_wstring(m_key), m_parameters.GetParameters());
    // Starts NULL, so the swap hands the key out and leaves NULL in m_key, which marks the builder
    // as spent without relying on what a move leaves behind.
    ovrin_wstring key;
    key.Swap(m_key);
    // The member is left with an empty vector. Both swaps happen before the diagnostic is made, so
    // if its constructor throws, the builder stays spent.
    LocalizableStringVecBuilder parameters;
    std::swap(parameters, m_parameters);
    // The std::move selects the rvalue overload of GetParameters(), which moves the vector out;
    // without it the parameters would be copied.
    return LocalizableDiagnostic(m_componentId, std::move(key), std::move(parameters).GetParameters());
}
} // namespace Support
} // namespace Ovrin
