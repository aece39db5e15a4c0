// DSIBinaryCollation: the name, the type id and the objects of the binary collation.
#include "DSI/DSIBinaryCollation.h"

#include "DSI/DSIBinaryCollator.h"
#include "DSI/DSIBinaryHasher.h"
#include "DSI/DSIBinaryLikeMatcher.h"
#include "DSI/DSIBinarySortKeyGetter.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TDWGuid.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Names the binary collation and creates the objects that carry out its work. Each Create call
// returns a new object owned by the caller, so state such as a hasher's seed or a collator's
// trimmers is not shared between users. The collation object itself has no mutable state in these
// methods.
ICollation::~ICollation() = default;

DSIBinaryCollation::~DSIBinaryCollation() = default;

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    // Identity rests on the type id and not on the address, so two separate binary collation
    // objects are equal.
    return in_other.GetTypeID() == GetTypeID();
}

const ovrin_wstring& DSIBinaryCollation::GetCollationName() const
{
    // The string is created once and not deleted, so the returned reference stays valid until the
    // process ends.
    static const ovrin_wstring* s_name = new ovrin_wstring(L"BINARY");
    return *s_name;
}

const TDWGuid& DSIBinaryCollation::GetTypeID() const
{
    static const TDWGuid* s_typeId = new TDWGuid("2AD49772-9E07-4671-8B5E-957A00EA36C7", 36, true);
    return *s_typeId;
}

AutoPtr<ICollator> DSIBinaryCollation::CreateCollator(EncodingType in_encoding)
{
    return AutoPtr<ICollator>(new DSIBinaryCollator(in_encoding));
}

AutoPtr<ILikeMatcher> DSIBinaryCollation::CreateLikeMatcher(const void* in_pattern, std::int64_t in_patternLength,
                                                            const void* in_escape, std::int64_t in_escapeLength,
                                                            EncodingType in_encoding)
{
    // The pattern is parsed in the matcher's constructor, so a bad escape throws from this call
    // and not from a later match.
    return AutoPtr<ILikeMatcher>(
        new DSIBinaryLikeMatcher(in_pattern, in_patternLength, in_escape, in_escapeLength, in_encoding));
}

AutoPtr<IHasher> DSIBinaryCollation::CreateHasher(EncodingType in_encoding)
{
    // This hasher trims as the collator does. Changing the trimming in one of them alone would let
    // equal values hash differently.
    return AutoPtr<IHasher>(new DSIBinaryHasherWithRightTrimmer(in_encoding));
}

AutoPtr<ISortKeyGetter> DSIBinaryCollation::CreateSortKeyGetter(EncodingType)
{
    return AutoPtr<ISortKeyGetter>(new DSIBinarySortKeyGetter());
}

bool DSIBinaryCollation::CanConstructOriginalKey(IConnection&, const IColumn&)
{
    return true;
}
} // namespace DSI
} // namespace Ovrin
