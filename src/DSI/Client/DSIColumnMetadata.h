// DSIColumnMetadata: the descriptive metadata of a result column (names, label, nullability, searchability,
// updatability, collation and flags), and the process-wide default collation.
#pragma once

#include "DSI/ICollation.h"
#include "Support/SharedPtr.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
/// The fields are public: the code that builds a column sets them after construction.
class DSIColumnMetadata
{
public:
    /// The class types up to this value are the SDK's own.
    static constexpr std::int32_t OVRIN_RESERVED_TYPE_UPPER = 1024;

    /// A null collation takes the default one.
    explicit DSIColumnMetadata(Support::SharedPtr<ICollation> in_collation = Support::SharedPtr<ICollation>());
    DSIColumnMetadata(const DSIColumnMetadata& in_other) = default;
    virtual ~DSIColumnMetadata();

    /// A new copy owned by the caller (the collation shared).
    virtual DSIColumnMetadata* Clone() const;

    /// Equal types, collations (IsEqual), strings, integers and flags. A class type outside 0 to 1024 on either
    /// side fails an assertion.
    virtual bool operator==(const DSIColumnMetadata& in_metadata) const;

    /// 0 for this class.
    virtual std::int32_t GetType() const;

    /// A new reference to the process-wide binary collation (made when the library loads, never destroyed).
    static Support::SharedPtr<ICollation> GetDefaultCollation();

    Support::SharedPtr<ICollation> m_collation;
    Support::ovrin_wstring m_label;          // NULL
    Support::ovrin_wstring m_baseColumnName; // NULL
    Support::ovrin_wstring m_name;           // empty
    Support::ovrin_wstring m_baseTableName;  // NULL
    Support::ovrin_wstring m_tableName;      // empty
    Support::ovrin_wstring m_schemaName;     // empty
    Support::ovrin_wstring m_catalogName;    // empty
    std::int32_t m_nullable;                 // 2: SQL_NULLABLE_UNKNOWN
    std::int32_t m_searchable;               // 3: SQL_SEARCHABLE
    std::int32_t m_updatable;                // 0: SQL_ATTR_READONLY
    std::int32_t m_collatingCoercibility;    // 2
    bool m_autoUnique;                       // false
    bool m_caseSensitive;                    // true
    bool m_unnamed;                          // true
    bool m_sortable;                         // true
};
} // namespace DSI
} // namespace Ovrin
