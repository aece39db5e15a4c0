// ConnectionAttributesInfo: the constant table of the connection attributes the ODBC layer understands itself.
#pragma once

#include "Support/AttributeData.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace Ovrin
{
namespace ODBC
{
/// One row of ConnectionAttributesInfo.def.
struct ConnectionAttributeRow
{
    int id;                      // the ODBC attribute id
    const char* name;            // its ODBC name, for traces
    Support::AttributeType type; // how the application's value is read
    bool readOnly;               // the application may not set it
    bool keptByODBC;             // the ODBC layer keeps the value (else the DSI connection does)
};

/// Lookups read the table without a lock; it is the same for every connection and ready at load time.
class ConnectionAttributesInfo
{
public:
    /// The rows in ascending id order.
    static constexpr ConnectionAttributeRow ROWS[] = {
#define CONNECTION_ATTRIBUTE(ID, NAME, TYPE, READ_ONLY, KEPT_BY_ODBC)                                                  \
    {ID, #NAME, Support::TYPE, READ_ONLY, KEPT_BY_ODBC},
#include "ODBC/Attributes/ConnectionAttributesInfo.def"
    };

    /// The row of the id, or null.
    static constexpr const ConnectionAttributeRow* FindRow(int in_attribute)
    {
        const auto it =
            std::lower_bound(std::begin(ROWS), std::end(ROWS), in_attribute,
                             [](const ConnectionAttributeRow& in_row, int in_id) { return in_row.id < in_id; });
        return std::end(ROWS) != it && in_attribute == it->id ? it : nullptr;
    }

    /// The id has a row.
    constexpr bool IsConnectionAttribute(int in_attribute) const
    {
        return nullptr != FindRow(in_attribute);
    }

    /// The application may not set it.
    constexpr bool IsReadOnlyAttribute(int in_attribute) const
    {
        const ConnectionAttributeRow* row = FindRow(in_attribute);
        return row && row->readOnly;
    }

    /// The ODBC layer keeps its value.
    constexpr bool IsNonDSIAttribute(int in_attribute) const
    {
        const ConnectionAttributeRow* row = FindRow(in_attribute);
        return row && row->keptByODBC;
    }

    /// The value type; an id without a row raises ODBCInternalException "UnknownAttribute".
    Support::AttributeType GetAttributeType(int in_attribute) const;

    static const ConnectionAttributesInfo s_instance;
};

inline constexpr ConnectionAttributesInfo ConnectionAttributesInfo::s_instance{};

static_assert(17 == std::size(ConnectionAttributesInfo::ROWS), "17 connection attributes");
static_assert(std::is_sorted(std::begin(ConnectionAttributesInfo::ROWS), std::end(ConnectionAttributesInfo::ROWS),
                             [](const ConnectionAttributeRow& a, const ConnectionAttributeRow& b)
                             { return a.id < b.id; }),
              "ConnectionAttributesInfo.def is in ascending id order");
static_assert(std::adjacent_find(std::begin(ConnectionAttributesInfo::ROWS), std::end(ConnectionAttributesInfo::ROWS),
                                 [](const ConnectionAttributeRow& a, const ConnectionAttributeRow& b)
                                 { return a.id == b.id; }) == std::end(ConnectionAttributesInfo::ROWS),
              "each connection attribute has one row");
} // namespace ODBC
} // namespace Ovrin
