// MemFixtures: the built-in result sets of FIXTURE <name> (TYPES, LONG, EMPTY) and the result of TRANSACTION.
#pragma once

#include "MemColumns.h"

#include <memory>
#include <string>
#include <vector>

namespace Ovrin
{
namespace MemoryDriver
{
struct MemTransactionState;

class MemFixtures
{
public:
    /// The fixture of that name (any letter case), made on first use and never destroyed; null for none.
    ///   TYPES  a column for every SQL type whose converters exist: row 1 typical values, row 2 NULLs, row 3 edges.
    ///   LONG   ID, NARROW (10,000 ASCII characters), WIDE (10,008 UTF-16 units with non-ASCII characters and
    ///          surrogate pairs, held as UTF-16LE), WIDE_UTF8 (the same text held as UTF-8: its length in the column's
    ///          encoding is not known while it is read in pieces) and BLOB (10,000 bytes); row 2 NULL and empty
    ///          values, row 3 short ones.
    ///   EMPTY  ID and NAME, no rows.
    static const MemTable* Find(const std::string& in_name);

    /// STATE (VARCHAR(4): OPEN or NONE), BEGINS, COMMITS, ROLLBACKS.
    static const std::vector<MemColumnSpec>& TransactionColumns();
    static std::shared_ptr<const MemRows> TransactionTable(const MemTransactionState& in_state);

    /// Row 1 of LONG: NARROW's text, WIDE's and WIDE_UTF8's text (UTF-8), BLOB's bytes.
    static std::string LongNarrowText();
    static std::string LongWideText();
    static std::string LongBytes();
};
} // namespace MemoryDriver
} // namespace Ovrin
