// The bulk converters that put text into C CHAR and C WCHAR buffers: the choice of the character rows (identity copy,
// one of the thirty optimised pairs, the general path), and the copy and transcoding of text-delivered values.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ISqlToCBulkConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;

/// Chosen once per binding from the column's encoding s and the buffer's encoding t: the identity copy (code unit
/// of t) holding the binding's octet length when s equals t, between cp1252 and ibm-5348, or from US-ASCII into an
/// ASCII-compatible t; else the optimised converter of (s, t) when it is one of the thirty pairs; else the general
/// converter, whose stream converter is made at the first non-NULL value and kept. Never empty.
AutoPtr<ISqlToCBulkConverter> MakeCharacterToCharacterBulkConverter(const SqlTypeMetadata& in_source,
                                                                    const SqlCTypeMetadata& in_target);

/// A text-delivered value (a number, a date, a GUID) into C CHAR: the server's bytes as sent, cut at whole bytes to
/// the binding's octet length (a negative one counts as 0), whatever the two encodings.
AutoPtr<ISqlToCBulkConverter> MakeTextCopyBulkConverter(const SqlCTypeMetadata& in_target);

/// A text-delivered value into C WCHAR: the general converter from the column's encoding into the buffer's, also when
/// the two are equal.
AutoPtr<ISqlToCBulkConverter> MakeTextTranscodingBulkConverter(const SqlTypeMetadata& in_source,
                                                               const SqlCTypeMetadata& in_target);
} // namespace Support
} // namespace Ovrin
