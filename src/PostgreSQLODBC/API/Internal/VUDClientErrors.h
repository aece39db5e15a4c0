// How the protocol client turns a failure of the library into the driver's error: shared by its execution and its
// parameter paths.
#pragma once

#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
/// Throws the key with the error's state and its detailed message as the one parameter.
template <typename Key> [[noreturn]] void ThrowFromError(const Key& in_key, const VUDError& in_error)
{
    OVRIN_THROW(Support::ErrorException(Support::SQLState(in_error.GetSqlState()), VUD_ERROR, in_key,
                                        Support::MakeMessageParams(in_key, in_error.GetDetailedErrorMessage())));
}

/// The library's text, empty for none.
inline std::string LibraryText(const char* in_text)
{
    return in_text != nullptr ? in_text : "";
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
