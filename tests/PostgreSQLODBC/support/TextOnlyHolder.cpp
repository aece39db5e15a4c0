// The text-only holder.
#include "PostgreSQLODBC/support/TextOnlyHolder.h"

namespace OvrinTest
{
TextOnlyHolder::~TextOnlyHolder() = default;

unsigned char* TextOnlyHolder::GetBuffer()
{
    return reinterpret_cast<unsigned char*>(m_charBuffer);
}
} // namespace OvrinTest
