// Symbolic names of errno values.
#pragma once

namespace Ovrin
{
/// The symbolic name of an error number ("EINTR"): the absolute value is taken, 10000 is subtracted from values
/// of 10000 and above; 0 gives the empty name and a number without a name "Eunknown".
const char* errname(int in_errno);
} // namespace Ovrin
