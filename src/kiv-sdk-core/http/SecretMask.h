// The one place that hides credentials in logged HTTP text: header lines, header blocks, request lines and URIs.
#pragma once

#include <string>
#include <string_view>

namespace Kiv
{
namespace Http
{
/// What a credential value is replaced with.
inline constexpr char SECRET_MASK[] = "*****";

/// A header whose name holds "token", "authorization", "secret" or "cookie" in any letter case.
bool IsSecretHeaderName(std::string_view headerName);

/// The text with the value of every secret header line ("name: value" or "name:value", one or many lines) and of
/// every "X-Nrv-Security-Token" query parameter (any letter case) replaced by SECRET_MASK; names, line ends and the
/// rest of the text stay as they were.
std::string MaskSecrets(std::string_view text);
} // namespace Http
} // namespace Kiv
