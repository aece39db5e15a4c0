// HandleMap: turns the objects of one handle kind into handles and handles back into objects.
#pragma once

#include "ODBC/Handles/HandleMapBase.h"
#include "ODBC/Handles/ObjectWithHandle.h"

namespace Ovrin
{
namespace ODBC
{
/// T derives from ObjectWithHandle. No map owns or destroys the objects it maps.
template <typename T> class HandleMap : private HandleMapBase
{
public:
    HandleMap() = default;
    virtual ~HandleMap() = default;

    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    /// Forgets the handle; the object is not touched.
    virtual void RemoveHandle(void* in_handle) = 0;

    /// The object of the handle, or null; never throws.
    virtual T* MapHandle(void* in_handle) = 0;

    /// Makes the object's handle, stores it in the object and calls its OnHandleSet (whose exception removes the
    /// handle again and goes on). Returns the handle.
    void* GenerateHandle(T* in_object)
    {
        void* const handle = DoGenerateHandle(in_object);
        ObjectWithHandle* const object = in_object;
        object->SetHandle(handle);
        try
        {
            object->OnHandleSet();
        }
        catch (...)
        {
            RemoveHandle(handle);
            throw;
        }
        return handle;
    }

protected:
    /// Makes and records a handle for the object.
    virtual void* DoGenerateHandle(T* in_object) = 0;
};
} // namespace ODBC
} // namespace Ovrin
