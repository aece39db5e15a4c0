// WideCopy: an owned copy of a wide argument for a posted task, zeroed before it is freed.
#pragma once

#include "Support/AutoArrayPtr.h"

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
/// A null argument with length 0 becomes an empty copy; a null argument with another length stays null with its
/// length. The copy is not terminated.
class WideCopy
{
public:
    WideCopy() : m_pointer(nullptr), m_length(0) {}
    ~WideCopy();

    WideCopy(const WideCopy&) = delete;
    WideCopy& operator=(const WideCopy&) = delete;

    /// Copies in_length code units (SQL_NTS: up to the terminator).
    void Assign(const SQLWCHAR* in_text, int in_length);

    SQLWCHAR* Get() const { return m_pointer; }
    int GetLength() const { return m_length; }

private:
    Support::AutoArrayPtr<unsigned char> m_buffer;
    SQLWCHAR* m_pointer; // into m_buffer, or the null argument
    int m_length;
};
} // namespace ODBC
} // namespace Ovrin
