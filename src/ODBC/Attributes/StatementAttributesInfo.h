// StatementAttributesInfo: the constant table of the statement attributes the ODBC layer understands itself.
#pragma once

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"

#include <sqlext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
/// Who keeps a statement attribute.
enum class StatementAttributeKind : std::uint8_t
{
    ODBC_ONLY,   // the ODBC layer's statement store
    DSI_ONLY,    // the DSI statement, as a statement property
    DESC_HEADER, // a header field of one of the statement's descriptors
    DESC_HANDLE  // one of the statement's descriptor handles
};

/// Which of the statement's four descriptors a descriptor attribute refers to.
enum class StatementDescriptor : std::uint8_t
{
    NONE,
    ARD,
    APD,
    IRD,
    IPD
};

/// The values the ODBC layer accepts for an attribute, read as an unsigned native integer.
enum class AcceptedValues : std::uint8_t
{
    ANY,
    ZERO,
    ONE,
    ZERO_OR_ONE
};

/// What a value of an ODBC-only attribute that the ODBC layer does not take gets.
enum class UnsupportedValueAnswer : std::uint8_t
{
    SUBSTITUTE,      // the value the statement supports stays, with the option-value-changed warning (01S02)
    NOT_IMPLEMENTED, // one of ODBC's own values whose feature the driver lacks: HYC00
    INVALID          // HY024
};

/// One row of StatementAttributesInfo.def.
struct StatementAttributeRow
{
    int id;                         // the ODBC attribute id
    const char* name;               // its ODBC name, for traces
    Support::AttributeType type;    // ATTR_UINT_NATIVE or ATTR_POINTER
    StatementAttributeKind kind;    // who keeps it
    StatementDescriptor descriptor; // the descriptor of a DESC_HEADER or DESC_HANDLE row
    int descriptorField;            // the header field of a DESC_HEADER row, else 0
    bool readOnly;                  // the application may not set it
    bool modifiable;                // an unsupported value may be replaced by a similar one
    AcceptedValues accepted;        // the values the ODBC layer takes
    std::int64_t odbcDefault;       // a new statement's value, or -1 when the ODBC layer gives none
    std::int64_t odbcMax;           // the largest of ODBC's values for the attribute, or -1 (see the .def)
};

/// Lookups read the table without a lock; it is ready at load time and never changes.
class StatementAttributesInfo
{
public:
    static constexpr std::int64_t NO_DEFAULT = -1;
    static constexpr std::int64_t NO_MAX = -1;

    /// The rows in ascending id order.
    static constexpr StatementAttributeRow ROWS[] = {
#define STATEMENT_ATTRIBUTE(ID, NAME, TYPE, KIND, DESCRIPTOR, FIELD, READ_ONLY, MODIFIABLE, ACCEPTED, DEFAULT,         \
                            ODBC_MAX)                                                                                  \
    {ID,      #NAME,     Support::TYPE, StatementAttributeKind::KIND, StatementDescriptor::DESCRIPTOR,                 \
     FIELD,   READ_ONLY, MODIFIABLE,    AcceptedValues::ACCEPTED,     DEFAULT,                                         \
     ODBC_MAX},
#include "ODBC/Attributes/StatementAttributesInfo.def"
    };

    /// The row of the id, or null.
    static constexpr const StatementAttributeRow* FindRow(int in_attribute)
    {
        const auto it =
            std::lower_bound(std::begin(ROWS), std::end(ROWS), in_attribute,
                             [](const StatementAttributeRow& in_row, int in_id) { return in_row.id < in_id; });
        return std::end(ROWS) != it && in_attribute == it->id ? it : nullptr;
    }

    /// The id has a row.
    constexpr bool IsStatementAttribute(int in_attribute) const
    {
        return nullptr != FindRow(in_attribute);
    }

    /// The value type; an id without a row raises ODBCInternalException "UnknownAttribute".
    Support::AttributeType GetAttributeType(int in_attribute) const;

    /// Kept by the ODBC layer.
    constexpr bool IsNonDSIAttribute(int in_attribute) const
    {
        return Is(in_attribute, StatementAttributeKind::ODBC_ONLY);
    }

    /// Kept only by the DSI statement.
    constexpr bool IsDSIOnlyAttribute(int in_attribute) const
    {
        return Is(in_attribute, StatementAttributeKind::DSI_ONLY);
    }

    constexpr bool IsDescHeaderAttribute(int in_attribute) const
    {
        return Is(in_attribute, StatementAttributeKind::DESC_HEADER);
    }

    constexpr bool IsDescHandleAttribute(int in_attribute) const
    {
        return Is(in_attribute, StatementAttributeKind::DESC_HANDLE);
    }

    constexpr bool IsReadOnlyAttribute(int in_attribute) const
    {
        const StatementAttributeRow* row = FindRow(in_attribute);
        return row && row->readOnly;
    }

    constexpr bool IsModifiableAttribute(int in_attribute) const
    {
        const StatementAttributeRow* row = FindRow(in_attribute);
        return row && row->modifiable;
    }

    /// What the value of an ODBC-only attribute gets when the ODBC layer does not take it: a substitute where ODBC
    /// lets the driver replace it (cursor type, concurrency, keyset size, cursor simulation), HYC00 for one of
    /// ODBC's own values of an attribute ODBC does not let the driver replace (scrollability, sensitivity), else
    /// HY024.
    constexpr UnsupportedValueAnswer AnswerToUnsupportedValue(int in_attribute, std::uint64_t in_value) const
    {
        const StatementAttributeRow* row = FindRow(in_attribute);
        if (row && StatementAttributeKind::ODBC_ONLY == row->kind && row->modifiable)
            return UnsupportedValueAnswer::SUBSTITUTE;
        if (row && NO_MAX != row->odbcMax && in_value <= static_cast<std::uint64_t>(row->odbcMax))
            return UnsupportedValueAnswer::NOT_IMPLEMENTED;
        return UnsupportedValueAnswer::INVALID;
    }

    /// Raises the HYC00 error of an attribute value whose feature the driver lacks: ErrorException
    /// "OptionalAttrValNotImplemented" with the attribute's name and the value in decimal.
    [[noreturn]] static void ThrowNotImplementedValue(int in_attribute, std::uint64_t in_value);

    /// The ODBC-only ids in ascending order.
    const std::vector<int>& GetODBCOnlyAttributes() const;

    /// How many ODBC-only rows there are; a statement store keeps their values in this many slots.
    static constexpr std::size_t ODBCOnlyCount()
    {
        std::size_t count = 0;
        for (const StatementAttributeRow& row : ROWS)
            count += StatementAttributeKind::ODBC_ONLY == row.kind ? 1 : 0;
        return count;
    }

    /// How many DSI-only rows there are.
    static constexpr std::size_t DSIOnlyCount()
    {
        std::size_t count = 0;
        for (const StatementAttributeRow& row : ROWS)
            count += StatementAttributeKind::DSI_ONLY == row.kind ? 1 : 0;
        return count;
    }

    /// The slot of an ODBC-only id (its place among the ODBC-only rows), or -1 for any other id.
    static constexpr int ODBCOnlySlot(int in_attribute)
    {
        int slot = 0;
        for (const StatementAttributeRow& row : ROWS)
        {
            if (StatementAttributeKind::ODBC_ONLY != row.kind)
                continue;
            if (in_attribute == row.id)
                return slot;
            ++slot;
        }
        return -1;
    }

    /// The DSI-only ids in ascending order.
    const std::vector<int>& GetDSIOnlyAttributes() const;

    /// Whether the ODBC layer takes the value (read as an unsigned native integer); every value of an id without
    /// a row or without a restriction is taken.
    static bool IsValueSupported(int in_attribute, const Support::AttributeData* in_value);
    /// The same for a value already read as an unsigned native integer.
    static bool IsValueSupported(int in_attribute, unsigned long in_value);

    /// A new unsigned native value holding the ODBC default; an id without one raises ODBCInternalException
    /// "ObtainDefaultStmtAttrValueFailed".
    static Support::AutoPtr<Support::AttributeData> GetNewODBCSpecDefaultValue(int in_attribute);

    static const StatementAttributesInfo s_instance;

private:
    static constexpr bool Is(int in_attribute, StatementAttributeKind in_kind)
    {
        const StatementAttributeRow* row = FindRow(in_attribute);
        return row && in_kind == row->kind;
    }
};

inline constexpr StatementAttributesInfo StatementAttributesInfo::s_instance{};

static_assert(33 == std::size(StatementAttributesInfo::ROWS), "33 statement attributes");
static_assert(12 == StatementAttributesInfo::ODBCOnlyCount(), "12 ODBC-only statement attributes");
static_assert(5 == StatementAttributesInfo::DSIOnlyCount(), "5 DSI-only statement attributes");
static_assert(0 == StatementAttributesInfo::ODBCOnlySlot(SQL_ATTR_CURSOR_SENSITIVITY) &&
                  11 == StatementAttributesInfo::ODBCOnlySlot(SQL_ATTR_METADATA_ID) &&
                  -1 == StatementAttributesInfo::ODBCOnlySlot(SQL_ATTR_QUERY_TIMEOUT),
              "ODBC-only slots in table order");
static_assert(std::is_sorted(std::begin(StatementAttributesInfo::ROWS), std::end(StatementAttributesInfo::ROWS),
                             [](const StatementAttributeRow& a, const StatementAttributeRow& b)
                             { return a.id < b.id; }),
              "StatementAttributesInfo.def is in ascending id order");
static_assert(std::adjacent_find(std::begin(StatementAttributesInfo::ROWS), std::end(StatementAttributesInfo::ROWS),
                                 [](const StatementAttributeRow& a, const StatementAttributeRow& b)
                                 { return a.id == b.id; }) == std::end(StatementAttributesInfo::ROWS),
              "each statement attribute has one row");
static_assert(std::none_of(std::begin(StatementAttributesInfo::ROWS), std::end(StatementAttributesInfo::ROWS),
                           [](const StatementAttributeRow& in_row)
                           {
                               return StatementAttributesInfo::NO_MAX != in_row.odbcMax &&
                                      (in_row.modifiable || StatementAttributeKind::ODBC_ONLY != in_row.kind);
                           }),
              "only an ODBC-only attribute that is not substituted names the largest of ODBC's values");
} // namespace ODBC
} // namespace Ovrin
