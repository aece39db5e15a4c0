// ObjectWithHandle: the handle field and its guard.
#include "ODBC/Handles/ObjectWithHandle.h"

#include "Support/Assertions.h"

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
// Keeps an object's handle, which starts as the invalid value; SetHandle replaces it and asserts
// that the invalid value is never stored again, and OnHandleSet does nothing unless a derived
// class overrides it.
ObjectWithHandle::ObjectWithHandle() : m_handle(InvalidHandle()) {}

ObjectWithHandle::~ObjectWithHandle() = default;

void ObjectWithHandle::SetHandle(void* in_handle)
{
    OVRIN_ASSERT_MSG(InvalidHandle() != in_handle, "Can't set SQL_INVALID_HANDLE as handle value.");
    m_handle = in_handle;
}

void ObjectWithHandle::OnHandleSet() {}

void* ObjectWithHandle::InvalidHandle()
{
    return reinterpret_cast<void*>(static_cast<long>(SQL_INVALID_HANDLE));
}
} // namespace ODBC
} // namespace Ovrin
