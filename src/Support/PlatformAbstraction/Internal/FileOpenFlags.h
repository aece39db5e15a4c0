// How BinaryFile opens a file in each mode: the operating-system flags; for BinaryFile and its tests only.
#pragma once

#include "Support/PlatformAbstraction/IFile.h"

namespace Ovrin
{
namespace Support
{
namespace Internal
{
struct FileOpenFlags
{
    const char* name; // the name printed in records
    int flags;        // the operating-system flags (O_CLOEXEC is added to every mode)
    bool forWrite;
};

/// The row of the mode; an unknown mode raises the assertion exception "Invalid enum value".
FileOpenFlags GetFileOpenFlags(FileOpenMode in_mode);
} // namespace Internal
} // namespace Support
} // namespace Ovrin
