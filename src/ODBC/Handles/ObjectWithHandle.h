// ObjectWithHandle: the base of every ODBC-layer object that the application reaches through a handle.
#pragma once

namespace Ovrin
{
namespace ODBC
{
class ObjectWithHandle
{
public:
    ObjectWithHandle();
    virtual ~ObjectWithHandle();

    ObjectWithHandle(const ObjectWithHandle&) = delete;
    ObjectWithHandle& operator=(const ObjectWithHandle&) = delete;

    /// SQL_INVALID_HANDLE (as a pointer) until a handle map sets it.
    void* GetHandle() const { return m_handle; }

    /// Storing SQL_INVALID_HANDLE is an assertion ("Can't set SQL_INVALID_HANDLE as handle value.").
    void SetHandle(void* in_handle);

    /// Called right after a handle map stored the handle; an exception makes the map forget the handle again.
    virtual void OnHandleSet();

    /// SQL_INVALID_HANDLE as a pointer value.
    static void* InvalidHandle();

private:
    void* m_handle;
};
} // namespace ODBC
} // namespace Ovrin
