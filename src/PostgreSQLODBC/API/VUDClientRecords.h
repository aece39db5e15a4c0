// The records the protocol client keeps: notice routes, pushed parameter pieces, held results, rows and notices.
#pragma once

#include "PostgreSQLODBC/API/AutoPQResult.h"
#include "libpq/pq_fe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Where the notices of one execution number go.
struct VUDNoticeRoute
{
    const void* owner;
    PQnoticeProcessor processor;
    void* statementArgument;
    void* connectionArgument;
};

/// Data pushed in pieces for one parameter of one parameter set of one execution.
struct VUDPushedParamData
{
    std::vector<unsigned char> m_rawData; // character, bit and binary pieces, appended in order
    std::uint32_t m_length = 0;           // total bytes of m_rawData
    std::vector<char> m_textData;         // text of the text-rendered types
    bool m_isNull = false;                // the value was given as NULL (SQL_NULL_DATA at execution)
};

/// Execution number, parameter set (from 1) and parameter number (from 1).
using VUDPushedParamKey = std::tuple<std::int32_t, std::uint64_t, std::uint16_t>;

/// A single row of a stream held in a few bytes of its own instead of a result of the library: its cells' texts,
/// each followed by a NUL, and their lengths (-1 for NULL). Served through the current result, the row before it of
/// the same stream, whose cells are pointed at it.
struct VUDHeldRow
{
    std::string text;
    std::vector<std::int32_t> lengths;
};

/// A result read off the connection for the running execution: a result of the library, or a single row.
struct VUDHeldResult
{
    AutoPQResult result;
    std::unique_ptr<VUDHeldRow> row;
};

/// A notice of the server read off the connection with the held results, and the position (counted from the
/// connection's first held result) of the held result it came with.
struct VUDHeldNotice
{
    std::uint64_t position;
    std::string text;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
