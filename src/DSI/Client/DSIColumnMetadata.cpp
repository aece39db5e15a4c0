// DSIColumnMetadata: defaults, comparison and the default collation.
#include "DSI/Client/DSIColumnMetadata.h"

#include "DSI/DSIBinaryCollation.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// The default collation with the reference its holder keeps, and the lock it is handed out under; made on first
/// use and never destroyed.
struct DefaultCollation
{
    // The holder's own reference keeps the count above zero when the last SharedPtr handed out is
    // released, so the collation outlives its users.
    DefaultCollation() : collation(new DSIBinaryCollation()), lock(new CriticalSection()) { collation->Retain(); }
    ICollation* collation;
    CriticalSection* lock;
};

const DefaultCollation& TheDefaultCollation()
{
    // A function-local static is initialized once even when threads race to the first call. The
    // pointer is never deleted, so metadata destroyed late in process exit can still release its
    // collation.
    static const DefaultCollation* s_default = new DefaultCollation();
    return *s_default;
}
} // namespace

// m_label, m_baseColumnName and m_baseTableName are left out of the list and so stay NULL, which
// is what makes DSIColumn fall back to the plain name and table name.
DSIColumnMetadata::DSIColumnMetadata(SharedPtr<ICollation> in_collation)
    : m_collation(in_collation ? std::move(in_collation) : GetDefaultCollation()), m_name(ovrin_wstring::Empty()),
      m_tableName(ovrin_wstring::Empty()), m_schemaName(ovrin_wstring::Empty()), m_catalogName(ovrin_wstring::Empty()),
      m_nullable(2), m_searchable(3), m_updatable(0), m_collatingCoercibility(2), m_autoUnique(false),
      m_caseSensitive(true), m_unnamed(true), m_sortable(true)
{
}

DSIColumnMetadata::~DSIColumnMetadata() = default;

SharedPtr<ICollation> DSIColumnMetadata::GetDefaultCollation()
{
    const DefaultCollation& holder = TheDefaultCollation();
    // The new reference is taken while the lock is held: the returned SharedPtr is built before
    // the lock object is destroyed.
    CriticalSectionLock lock(*holder.lock);
    return SharedPtr<ICollation>(holder.collation);
}

DSIColumnMetadata* DSIColumnMetadata::Clone() const
{
    // Copies the DSIColumnMetadata part alone, so a subclass with fields of its own has to
    // override this.
    return new DSIColumnMetadata(*this);
}

std::int32_t DSIColumnMetadata::GetType() const
{
    return 0;
}

bool DSIColumnMetadata::operator==(const DSIColumnMetadata& in_metadata) const
{
    OVRIN_ASSERT_MSG(GetType() >= 0 && GetType() <= OVRIN_RESERVED_TYPE_UPPER && in_metadata.GetType() >= 0 &&
                         in_metadata.GetType() <= OVRIN_RESERVED_TYPE_UPPER,
                     "%s",
                     "GetType() >= 0 && GetType() <= OVRIN_RESERVED_TYPE_UPPER && in_metadata.GetType() >= 0 && "
                     "in_metadata.GetType() <= OVRIN_RESERVED_TYPE_UPPER");
    // Identity is tested first, which also makes two null collations equal. With one null, the
    // second half stops before IsEqual would be called on it.
    const bool collationsEqual =
        (m_collation.Get() == in_metadata.m_collation.Get()) ||
        (m_collation && in_metadata.m_collation && m_collation->IsEqual(*in_metadata.m_collation));
    return GetType() == in_metadata.GetType() && collationsEqual && m_label == in_metadata.m_label &&
           m_baseColumnName == in_metadata.m_baseColumnName && m_name == in_metadata.m_name &&
           m_baseTableName == in_metadata.m_baseTableName && m_tableName == in_metadata.m_tableName &&
           m_schemaName == in_metadata.m_schemaName && m_catalogName == in_metadata.m_catalogName &&
           m_nullable == in_metadata.m_nullable && m_searchable == in_metadata.m_searchable &&
           m_updatable == in_metadata.m_updatable && m_collatingCoercibility == in_metadata.m_collatingCoercibility &&
           m_autoUnique == in_metadata.m_autoUnique && m_caseSensitive == in_metadata.m_caseSensitive &&
           m_unnamed == in_metadata.m_unnamed && m_sortable == in_metadata.m_sortable;
}
} // namespace DSI
} // namespace Ovrin
