// VUDServerInterval: the service's interval texts, under every IntervalStyle, read into the value they stand for, and
// that value as the application's interval structures, single values and bound columns alike.
#pragma once

#include "Support/AutoPtr.h"

#include <sql.h>
#include <sqltypes.h>

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}
namespace Support
{
class IConversionFlagsSource;
class ISqlToCBulkConverter;
class ISqlToCConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;
struct IntervalKindTraits;
} // namespace Support

namespace PostgreSQLODBC
{
/// An interval as the service holds it: months, days and microseconds, each with a sign of its own.
struct VUDIntervalValue
{
    std::int64_t months = 0;
    std::int64_t days = 0;
    std::int64_t microseconds = 0;
};

/// Reads the whole text as the service writes an interval under one of its IntervalStyles, each known by its form
/// (the session's style is not consulted, so a style set after the rows were written misleads nothing):
///   postgres          "1 year -2 mons +3 days -04:05:06.5", "-00:00:01", "00:00:00"
///   postgres_verbose  "@ 1 year 2 mons -3 days 4 hours 5 mins 6.5 secs ago" ("ago" negates every field), "@ 0"
///   sql_standard      "+1-2 -3 +4:05:06.5", "-1-2", "-3 4:05:06.5" (the one sign is every field's), "4:05:06", "0"
///   iso_8601          "P1Y-2M3DT-4H-5M-6.5S", "PT0S"
/// False for any other text (blanks around it or doubled, a field twice or out of order, more than six fraction
/// digits, a field or a sum beyond 64 bits); out_value is then unspecified.
bool ReadServerInterval(const char* in_text, std::size_t in_length, VUDIntervalValue& out_value);

/// How a value went into an interval structure.
enum class VUDIntervalFit : std::uint8_t
{
    WHOLE,           // every part of the value is held
    TRUNCATED,       // a non-zero part below the kind's last field (or its fraction digits) was dropped
    LEADING_OVERFLOW // the leading field has more digits than the leading precision (or than nine)
};

/// The value as the interval structure of the kind, as one length of time by the service's own measure (a month is
/// 30 days, a day 24 hours: the service compares intervals so): the leading field takes the whole units of its own
/// unit, each later field what remains of its, and the seconds' fraction in_fractionPrecision digits (0 to 9; others
/// clamped). The sign is the value's, negative below zero. On LEADING_OVERFLOW out_interval is unspecified.
VUDIntervalFit MakeCInterval(const Support::IntervalKindTraits& in_kind, const VUDIntervalValue& in_value,
                             std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                             SQL_INTERVAL_STRUCT& out_interval);

/// The converter of an interval column's text (any character or wide-character SQL type) into the C interval type of
/// in_target, with the target's leading and fraction precisions: a text ReadServerInterval refuses posts 22018, a
/// truncated value 01S07 (rounded up when negative, down otherwise), a leading overflow 22015 (too small when
/// negative, too large otherwise) and writes nothing; the length is always the structure's.
Support::AutoPtr<Support::ISqlToCConverter> MakeServerIntervalConverter(const Support::SqlTypeMetadata& in_source,
                                                                        const Support::SqlCTypeMetadata& in_target,
                                                                        Support::IConversionFlagsSource* in_flags);

/// The same conversion as the bulk cell of bound columns.
Support::AutoPtr<Support::ISqlToCBulkConverter>
BuildServerIntervalBulkConverter(DSI::IConnection& in_connection, const Support::SqlTypeMetadata& in_source,
                                 const Support::SqlCTypeMetadata& in_target);
} // namespace PostgreSQLODBC
} // namespace Ovrin
