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

/// A page (an HTML form, a JSON document or any answer body) as it may be logged: MaskSecrets of it with the text of
/// every "value" attribute (any letter case; double-quoted, single-quoted or bare) and the value of every JSON member
/// whose name holds "token", "secret" or "password" (any letter case; a string's characters, a number or literal
/// whole) replaced by SECRET_MASK, then cut after maxBytes bytes and followed by "... (N bytes)", N the page's own
/// length, when it is longer.
std::string MaskPage(std::string_view page, size_t maxBytes);
} // namespace Http
} // namespace Kiv
