// SQLState: a five-character SQLSTATE value; all zero means not set.
#pragma once

#include "Support/DiagState.h"

#include <string>

namespace Ovrin
{
namespace Support
{
class SQLState
{
public:
    static constexpr unsigned CHAR_SIZE = 5;

    /// The unset value.
    SQLState() : m_sqlState{} {}

    /// The ODBC 3.x SQLSTATE of the state; a state outside 0 to 106 ends the process.
    explicit SQLState(DiagState in_diagState);

    /// A custom state from five characters (not validated); null or another length ends the process.
    explicit SQLState(const char* in_sqlState);
    explicit SQLState(const std::string& in_sqlState);

    bool IsSet() const;
    void Clear();

    /// The five characters and their terminator.
    const char* c_str() const { return m_sqlState; }

    bool operator==(const SQLState& in_other) const;
    bool operator!=(const SQLState& in_other) const { return !(*this == in_other); }
    bool operator<(const SQLState& in_other) const;

private:
    char m_sqlState[CHAR_SIZE + 1];
};

static_assert(sizeof(SQLState) == 6, "a plain value of five characters and a terminator");
} // namespace Support
} // namespace Ovrin
