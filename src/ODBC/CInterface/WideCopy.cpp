// Owned copies of wide arguments.
#include "ODBC/CInterface/WideCopy.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Keeps a task's own copy of a wide argument: Assign fills m_buffer and aims m_pointer at it, and
// the destructor overwrites the bytes before the buffer goes.
WideCopy::~WideCopy()
{
    // Through volatile the writes count as observable, so the compiler may not drop them as stores
    // to memory about to be freed.
    volatile unsigned char* bytes = m_buffer.Get();
    for (std::uint64_t i = 0; bytes && i < m_buffer.GetLength(); ++i)
        bytes[i] = 0;
}

void WideCopy::Assign(const SQLWCHAR* in_text, int in_length)
{
    m_length = in_length;
    m_pointer = nullptr;
    if (!in_text && 0 != in_length)
        return;
    if (!in_text)
    {
        m_buffer = AutoArrayPtr<unsigned char>(4);
        m_pointer = reinterpret_cast<SQLWCHAR*>(m_buffer.Get());
        return;
    }
    // The returned length replaces in_length, so after SQL_NTS GetLength gives the measured
    // length.
    m_length = CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(reinterpret_cast<const wchar_t*>(in_text),
                                                                        in_length, m_buffer);
    // Ensures that a text that was not null never turns into a null pointer.
    if (!m_buffer.Get())
        m_buffer = AutoArrayPtr<unsigned char>(4);
    m_pointer = reinterpret_cast<SQLWCHAR*>(m_buffer.Get());
}
} // namespace ODBC
} // namespace Ovrin
