// ICollation: how the character values of a column compare, match LIKE patterns, hash and make sort keys.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/ThreadSafeSharedObject.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IHasher;
class ISortKeyGetter;
struct TDWGuid;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class IColumn;
class IConnection;
class ICollator;
class ILikeMatcher;

/// Shared and reference-counted; the objects it makes belong to the caller.
class ICollation : public Support::ThreadSafeSharedObject
{
public:
    ~ICollation() override;

    virtual bool IsEqual(const ICollation& in_other) const = 0;
    virtual const Support::ovrin_wstring& GetCollationName() const = 0;
    virtual const Support::TDWGuid& GetTypeID() const = 0;
    virtual Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) = 0;

    /// Compiles the pattern with its escape (absent when its length is 0 or less); parse errors are raised here.
    virtual Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, std::int64_t in_patternLength,
                                                             const void* in_escape, std::int64_t in_escapeLength,
                                                             Support::EncodingType in_encoding) = 0;
    virtual Support::AutoPtr<Support::IHasher> CreateHasher(Support::EncodingType in_encoding) = 0;
    virtual Support::AutoPtr<Support::ISortKeyGetter> CreateSortKeyGetter(Support::EncodingType in_encoding) = 0;
    virtual bool CanConstructOriginalKey(IConnection& in_connection, const IColumn& in_column) = 0;
};
} // namespace DSI
} // namespace Ovrin
