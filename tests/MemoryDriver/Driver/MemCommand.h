// MemCommand: the command language of the in-memory test driver (README.md) read into commands; no SQL.
#pragma once

#include "MemColumns.h"
#include "Support/SQLState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace MemoryDriver
{
enum class MemCommandKind
{
    FIXTURE,     // FIXTURE <name>
    ROWS,        // ROWS <n> [<columns>]
    ROWCOUNT,    // ROWCOUNT <n> [?, ...]
    NOROWCOUNT,  // NOROWCOUNT
    ERROR,       // ERROR <SQLSTATE> <text>
    WARN,        // WARN <SQLSTATE> <text>
    SLEEP,       // SLEEP <ms>
    ECHO,        // ECHO ?, ...
    OUT,         // OUT ?, ...
    TRANSACTION, // TRANSACTION
    DESCRIBE     // DESCRIBE ?, ... [SKIP <k>]
};

/// Where a requested error or warning happens.
enum class MemEventPlace
{
    NONE,    // nothing requested
    EXECUTE, // the execution itself (ERROR and WARN)
    ROW,     // AT ROW k: when the cursor reaches row k (from 1)
    SET      // AT SET k: while parameter set k (from 1) is executed
};

/// An error or warning the text asks for.
struct MemEvent
{
    MemEventPlace place = MemEventPlace::NONE;
    std::uint64_t index = 0; // the row or parameter set
    bool isError = false;
    Support::SQLState state;
    std::string text; // UTF-8
};

struct MemCommand
{
    MemCommandKind kind = MemCommandKind::NOROWCOUNT;
    std::string name;                   // FIXTURE
    std::uint64_t count = 0;            // ROWS, ROWCOUNT; the milliseconds of SLEEP
    std::vector<MemColumnSpec> columns; // ROWS
    std::uint16_t firstMarker = 0;      // the parameter of the first "?" (from 1)
    std::uint16_t markerCount = 0;
    std::uint16_t skippedMarker = 0; // DESCRIBE: the marker (from 1 within the command) left undescribed, 0 none
    MemEvent event;
};

/// The commands of one statement text (several after MULTI) and the number of parameters they read.
struct MemScript
{
    std::vector<MemCommand> commands;
    std::uint16_t markerCount = 0;

    /// Keywords in any letter case. A text that is not a command throws ErrorException (42000) "MemUnknownCommand",
    /// one that a command cannot read "MemBadCommand" naming the command and what is wrong.
    static MemScript Parse(const std::string& in_text);
};
} // namespace MemoryDriver
} // namespace Ovrin
