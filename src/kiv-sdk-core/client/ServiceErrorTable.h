// The lookup every service's error mapper runs: its error names' hashes, sorted at compile time and searched once
// per name, with the checks its table must pass at compile time (codes consecutive from 129, hashes distinct and not
// 0, none equal to the hash of a name the core table knows).
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/utils/HashingUtils.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Kiv
{
namespace Client
{
/// One service error: the hash of its wire name, its code and whether it is retryable.
struct ServiceErrorRow
{
    int hash;
    int32_t code;
    bool retryable;
};

template <size_t N> class ServiceErrorTable
{
public:
    static constexpr size_t COUNT = N;

    /// rows in code order.
    constexpr explicit ServiceErrorTable(const std::array<ServiceErrorRow, N>& rows) : m_byCode(rows), m_byHash(rows)
    {
        std::sort(m_byHash.begin(), m_byHash.end(),
                  [](const ServiceErrorRow& a, const ServiceErrorRow& b) { return a.hash < b.hash; });
    }

    /// The row of that hash, or null.
    constexpr const ServiceErrorRow* Find(int hash) const
    {
        const ServiceErrorRow* found =
            std::lower_bound(m_byHash.begin(), m_byHash.end(), hash,
                             [](const ServiceErrorRow& row, int value) { return row.hash < value; });
        return found != m_byHash.end() && found->hash == hash ? found : nullptr;
    }

    /// The service error whose name hashes like errorName (exact and case-sensitive), with empty names and message;
    /// UNKNOWN, not retryable, for any other name and for null. No allocation, no lock.
    KIVError<CoreErrors> ErrorForName(const char* errorName) const
    {
        const ServiceErrorRow* found =
            errorName != nullptr ? Find(Utils::HashingUtils::HashString(errorName)) : nullptr;
        if (found == nullptr)
            return KIVError<CoreErrors>(CoreErrors::UNKNOWN, false);
        return KIVError<CoreErrors>(static_cast<CoreErrors>(found->code), found->retryable);
    }

    /// The three checks below together: what every service's table must pass.
    constexpr bool WellFormed() const
    {
        return ConsecutiveFromExtensionStart() && DistinctAndNonZero() && DisjointFromCoreNames();
    }
    constexpr bool ConsecutiveFromExtensionStart() const
    {
        for (size_t i = 0; i < N; ++i)
            if (m_byCode[i].code != SERVICE_EXTENSION_START_INDEX + static_cast<int32_t>(i))
                return false;
        return true;
    }
    constexpr bool DistinctAndNonZero() const
    {
        for (size_t i = 0; i < N; ++i)
            if (m_byHash[i].hash == 0 || (i > 0 && m_byHash[i - 1].hash == m_byHash[i].hash))
                return false;
        return true;
    }
    /// No name the core table knows may be taken by the service table first.
    constexpr bool DisjointFromCoreNames() const
    {
        const char* const coreNames[] = {
#define CORE_ERROR_NAME(TEXT, TYPE, RETRYABLE) TEXT,
#include "kiv-sdk-core/client/CoreErrorNames.def"
        };
        for (const char* name : coreNames)
            if (Find(Utils::HashingUtils::HashString(name)) != nullptr)
                return false;
        return true;
    }

private:
    std::array<ServiceErrorRow, N> m_byCode;
    std::array<ServiceErrorRow, N> m_byHash;
};
} // namespace Client
} // namespace Kiv
