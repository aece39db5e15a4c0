// VUDIntervalParameterText: an application interval parameter of a character SQL type sent as the text that the
// service reads as the same value under every IntervalStyle.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ICToSqlConverter.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class SqlCTypeMetadata;
class SqlTypeMetadata;
struct IntervalFields;
struct IntervalKindTraits;
} // namespace Support

namespace PostgreSQLODBC
{
/// Bytes that the longest duration text of any kind takes at precisions of 0 to 9 ("P", "T", four signed fields with
/// their designators, the point and nine fraction digits), with room to spare.
constexpr std::size_t VUD_INTERVAL_DURATION_CAPACITY = 48;

/// Writes the value at out_text (VUD_INTERVAL_DURATION_CAPACITY bytes, no terminator) as an ISO 8601 duration with
/// designators and returns its length: "P", the year and month or the day fields, "T" before the hour, minute and
/// second fields. Every field of the kind is written, zeros included, each with a "-" before it when the value is
/// negative ("P-3DT-04H-05M-06.007000S", "PT-75M-09.5S", "P5Y03M"), which the service reads alike under every
/// IntervalStyle (a bare "-3 04:05:06" is minus three days and plus four hours to it by default, and a bare "5"
/// five seconds). As in the field text of the literal: the leading field is padded with zeros to
/// in_leadingPrecision digits when in_pad asks, a later field has two digits, and the seconds of the kinds with
/// seconds are followed by "." and exactly in_fractionPrecision fraction digits when that is above 0. The fields
/// must fit their places (the checks of the literal conversion passed).
std::size_t WriteIntervalDurationText(const Support::IntervalKindTraits& in_kind,
                                      const Support::IntervalFields& in_value, std::int32_t in_leadingPrecision,
                                      std::int16_t in_fractionPrecision, bool in_pad, char* out_text);

/// A new converter of the C interval parameter described by in_source into the character or wide-character SQL type
/// described by in_target, writing the duration text. It is the converter of the literal field text in all else:
/// built alike (the same precisions, padding option and length limit; precisions outside 0 to 9 throw
/// BadPrecisionException), it checks the fields and posts the same results, and a value whose field text would not
/// fit the SQL type's length is refused with 22001, whatever the length of the duration text sent.
Support::AutoPtr<Support::ICToSqlConverter> MakeIntervalParameterConverter(const Support::SqlCTypeMetadata& in_source,
                                                                           const Support::SqlTypeMetadata& in_target,
                                                                           Support::IConversionFlagsSource* in_flags);
} // namespace PostgreSQLODBC
} // namespace Ovrin
