// VUDCursorStatements: the texts the driver sends for a declare-and-fetch cursor, with the cursor name quoted as an
// identifier.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDCursorStatements
{
/// The name between double quotes with every double quote doubled, so no name can end the identifier.
std::string QuoteIdentifier(const std::string& in_name);

/// "declare "name" cursor with hold for " and the query.
std::string Declare(const std::string& in_cursorName, const std::string& in_query);

/// The first fetch: "fetch N in "name";".
std::string FirstFetch(const std::string& in_rows, const std::string& in_cursorName);

/// The later fetches: "fetch N in "name"", without a semicolon.
std::string NextFetch(std::int32_t in_rows, const std::string& in_cursorName);

/// in_count (at least 1) later fetches in one text, separated by ";": the next in_count blocks in one request.
std::string NextFetches(std::int32_t in_rows, const std::string& in_cursorName, std::uint32_t in_count);

/// "close "name";", followed directly by "commit;" when the driver began the transaction.
std::string Close(const std::string& in_cursorName, bool in_commit);
} // namespace VUDCursorStatements
} // namespace PostgreSQLODBC
} // namespace Ovrin
