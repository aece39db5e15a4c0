// SQLState construction from a diagnostic state or a custom text.
#include "Support/SQLState.h"

#include "Support/abort_helper.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
SQLState::SQLState(DiagState in_diagState) : m_sqlState{}
{
    // The cast turns a negative enum value into a large unsigned one, so this single comparison
    // refuses both ends of the range before the text is looked up.
    if (static_cast<std::uint32_t>(in_diagState) >= static_cast<std::uint32_t>(DIAG_STATE_COUNT))
        OVRIN_ABORT_INVALID_ENUM(in_diagState);
    std::memcpy(m_sqlState, GetSQLStateText(in_diagState), CHAR_SIZE);
}

SQLState::SQLState(const char* in_sqlState) : m_sqlState{}
{
    OVRIN_ABORT_ASSERT(in_sqlState);
    const size_t length = std::strlen(in_sqlState);
    if (CHAR_SIZE != length)
        OVRIN_ABORT("strlen(in_sqlState) == %zu != %zu", length, static_cast<size_t>(CHAR_SIZE));
    // Only five bytes are written; the sixth keeps the zero from the initializer and terminates
    // c_str().
    std::memcpy(m_sqlState, in_sqlState, CHAR_SIZE);
}

SQLState::SQLState(const std::string& in_sqlState) : m_sqlState{}
{
    OVRIN_ABORT_ASSERT(CHAR_SIZE == in_sqlState.size());
    std::memcpy(m_sqlState, in_sqlState.data(), CHAR_SIZE);
}

bool SQLState::IsSet() const
{
    // A state of "00000" counts as set, because the character '0' is not a zero byte.
    for (char c : m_sqlState)
    {
        if (c)
            return true;
    }
    return false;
}

void SQLState::Clear()
{
    std::memset(m_sqlState, 0, sizeof(m_sqlState));
}

bool SQLState::operator==(const SQLState& in_other) const
{
    return 0 == std::memcmp(m_sqlState, in_other.m_sqlState, sizeof(m_sqlState));
}

bool SQLState::operator<(const SQLState& in_other) const
{
    // Bytes compare as unsigned values, so an unset state sorts before one whose first character
    // is non-zero.
    return std::memcmp(m_sqlState, in_other.m_sqlState, sizeof(m_sqlState)) < 0;
}
} // namespace Support
} // namespace Ovrin
