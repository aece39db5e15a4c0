// PointerToHandleMap: the handle is the object's address; nothing is recorded or checked.
#pragma once

#include "ODBC/Handles/HandleMap.h"

namespace Ovrin
{
namespace ODBC
{
/// Trusts its caller: a non-null handle is taken as the object's address.
template <typename T> class PointerToHandleMap final : public HandleMap<T>
{
public:
    void RemoveHandle(void*) override {}

    T* MapHandle(void* in_handle) override { return static_cast<T*>(in_handle); }

protected:
    void* DoGenerateHandle(T* in_object) override { return in_object; }
};
} // namespace ODBC
} // namespace Ovrin
