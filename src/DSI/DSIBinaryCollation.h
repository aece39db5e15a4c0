// DSIBinaryCollation: the collation "BINARY": raw bytes compared with trailing blanks ignored, LIKE over code units,
// MurmurHash3 and byte sort keys. One process-wide object is the default collation of column metadata.
#pragma once

#include "DSI/ICollation.h"

namespace Ovrin
{
namespace DSI
{
class DSIBinaryCollation : public ICollation
{
public:
    ~DSIBinaryCollation() override;

    /// Equal when the other collation's type id is this one's.
    bool IsEqual(const ICollation& in_other) const override;

    /// "BINARY".
    const Support::ovrin_wstring& GetCollationName() const override;

    /// The GUID 2AD49772-9E07-4671-8B5E-957A00EA36C7.
    const Support::TDWGuid& GetTypeID() const override;
    Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) override;

    /// The escape must be one code unit other than the wildcards ("InvalidEscapeChar", 22019); an escape must be
    /// followed by an escape, a percent sign or an underscore ("InvalidEscapeSequence", 22025).
    Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, std::int64_t in_patternLength,
                                                     const void* in_escape, std::int64_t in_escapeLength,
                                                     Support::EncodingType in_encoding) override;
    Support::AutoPtr<Support::IHasher> CreateHasher(Support::EncodingType in_encoding) override;

    /// The encoding is not used.
    Support::AutoPtr<Support::ISortKeyGetter> CreateSortKeyGetter(Support::EncodingType in_encoding) override;

    /// True.
    bool CanConstructOriginalKey(IConnection& in_connection, const IColumn& in_column) override;
};

/// The extended collation types and their keywords (no operation looks them up).
struct DSIExtCollationTypeTable
{
    struct Row
    {
        std::uint32_t type;
        const char* keyword;
    };
    static constexpr Row s_lookupTable[] = {
        {0, "standard"}, {1, "big5han"}, {2, "dictionary"}, {3, "direct"},    {4, "gb2312han"}, {5, "phonebook"},
        {6, "phonetic"}, {7, "pinyin"},  {8, "reformed"},   {9, "search"},    {10, "stroke"},   {11, "traditional"},
        {12, "unihan"},  {13, "compat"}, {14, "eor"},       {15, "searchjl"}, {16, "zhuyin"},
    };
    static_assert(17 == sizeof(s_lookupTable) / sizeof(s_lookupTable[0]), "17 extended collation types");
};
} // namespace DSI
} // namespace Ovrin
