// GeneratedHandleMap: handles are small numbers from the shared generator, checked on every lookup.
#pragma once

#include "ODBC/Handles/HandleMap.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/HandleGenerator.h"
#include "Support/PlatformAbstraction/RWLock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
/// One map per handle kind, all drawing from one generator: a number live in one map maps to null in the others.
/// The map's lock and the generator's lock are never held together.
template <typename T> class GeneratedHandleMap final : public HandleMap<T>
{
public:
    /// The generator is not owned and outlives the map.
    explicit GeneratedHandleMap(Support::HandleGenerator<void*>* in_generator) : m_generator(in_generator) {}

    /// A null handle is an assertion; the number goes back to the generator.
    void RemoveHandle(void* in_handle) override
    {
        const std::uint64_t number = reinterpret_cast<std::uintptr_t>(in_handle);
        OVRIN_ASSERT_MSG(number, "handleAsIndex");
        {
            Support::WriteSectionLock lock(m_lock);
            if (number - 1 < m_handleMap.size())
                m_handleMap[number - 1] = nullptr;
        }
        m_generator->RemoveHandle(number);
    }

    /// Null for 0, a number beyond the map, a freed number or a number of another kind.
    T* MapHandle(void* in_handle) override
    {
        const std::uint64_t number = reinterpret_cast<std::uintptr_t>(in_handle);
        if (!number)
            return nullptr;
        Support::ReadSectionLock lock(m_lock);
        return number - 1 < m_handleMap.size() ? m_handleMap[number - 1] : nullptr;
    }

protected:
    /// ErrorException DIAG_TOO_MANY_HANDLES "TooManyHandles" when the generator is exhausted.
    void* DoGenerateHandle(T* in_object) override
    {
        const std::uint64_t number = m_generator->GenerateHandle();
        if (!number)
            throw Support::ErrorException(Support::DIAG_TOO_MANY_HANDLES, Support::ODBC_ERROR,
                                          Msg::ODBC::TooManyHandles);
        bool occupied = false;
        try
        {
            Support::WriteSectionLock lock(m_lock);
            if (m_handleMap.size() < number)
                m_handleMap.resize(std::max<std::uint64_t>(number, 2 * m_handleMap.capacity()), nullptr);
            occupied = nullptr != m_handleMap[number - 1];
            if (!occupied)
                m_handleMap[number - 1] = in_object;
        }
        catch (...)
        {
            m_generator->RemoveHandle(number);
            throw;
        }
        if (occupied)
        {
            m_generator->RemoveHandle(number);
            OVRIN_ASSERT_MSG(false, "!m_handleMap[handleAsIndex]");
        }
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(number));
    }

private:
    std::vector<T*> m_handleMap;                  // the object of number n at n - 1; free numbers are null
    Support::RWLock m_lock;                       // over m_handleMap
    Support::HandleGenerator<void*>* m_generator; // shared by the five maps of the driver
};
} // namespace ODBC
} // namespace Ovrin
