// The bulk converters of the character rows into C CHAR and C WCHAR buffers: the choice between the identity copy,
// one of the thirty optimised pairs and the general path.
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

} // namespace Support
} // namespace Ovrin
