// The store of enum texts that the generated clients do not model, keyed by their name hash.
#pragma once

#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

#include <map>
#include <string>

namespace Kiv
{
namespace Utils
{
class EnumParseOverflowContainer
{
public:
    /// Under the writer lock: logs the warning "Encountered enum member <value> which is not modeled in your
    /// clients. You should update your clients when you get a chance." (tag "EnumParseOverflowContainer") and keeps
    /// the value under the hash, replacing an earlier one.
    void StoreOverflow(int hashCode, const std::string& value);

private:
    mutable Threading::ReaderWriterLock m_overflowLock;
    std::map<int, std::string> m_overflowMap;
};
} // namespace Utils
} // namespace Kiv
