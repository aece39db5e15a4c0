// SingletonWrapperT: one owned process-wide instance slot per class.
#pragma once

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
/// Installing replaces and deletes the previous object. Installed at start-up under the start-up lock and only
/// read afterwards.
template <typename T>
class SingletonWrapperT
{
public:
    /// The instance; an empty slot raises the assertion exception "s_instance".
    static T* GetInstance()
    {
        OVRIN_ASSERT(s_instance);
        return s_instance.Get();
    }

    /// Whether an instance is installed.
    static bool HasInstance() { return !s_instance.IsNull(); }

    /// Installs the object (null raises the assertion exception "in_instance").
    static void SetInstance(AutoPtr<T> in_instance)
    {
        OVRIN_ASSERT(in_instance);
        s_instance = std::move(in_instance);
    }

    /// Deletes the instance; the slot is empty afterwards.
    static void DeleteInstance() { s_instance.Reset(); }

    /// Empties the slot and hands the instance to the caller.
    static AutoPtr<T> TakeInstance() { return AutoPtr<T>(s_instance.Detach()); }

    static AutoPtr<T> s_instance;
};

template <typename T>
AutoPtr<T> SingletonWrapperT<T>::s_instance;
} // namespace Support
} // namespace Ovrin
