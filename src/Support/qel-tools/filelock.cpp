// Whole-file locks with fcntl open-file-description record locks.
#include "Support/qel-tools/filelock.h"

#include "Support/qel-tools/errname.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tabort.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace
{
const char* LockTypeName(short in_type)
{
    switch (in_type)
    {
    case F_RDLCK:
        return "F_RDLCK";
    case F_UNLCK:
        return "F_UNLCK";
    case F_WRLCK:
        return "F_WRLCK";
    default:
        OVRIN_TABORT(true, "Unexpected lock type %d", static_cast<int>(in_type));
        return "";
    }
}

void LockWithFCNTL(bool in_lock, bool in_exclusive, int in_fd, bool in_abortOnFailure)
{
    struct flock record = {};
    record.l_type = in_lock ? (in_exclusive ? F_WRLCK : F_RDLCK) : F_UNLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 0;
    record.l_len = 0;
    record.l_pid = 0;

    for (;;)
    {
        if (0 == fcntl(in_fd, F_OFD_SETLKW, &record))
            return;
        if (EINTR != errno)
            break;
    }

    const int error = errno;
    const char* typeName = LockTypeName(record.l_type);
    if (in_abortOnFailure)
        OVRIN_TABORT(true, "fcntl(%d, %s, %s) failed: %s", in_fd, "F_OFD_SETLKW", typeName, errname(error));

    OVRIN_TRACE(1, "fcntl(%d, %s, %s) failed: %s", in_fd, "F_OFD_SETLKW", typeName, errname(error));
    const std::string text = std::string("fcntl(") + "F_OFD_SETLKW" + ", " + typeName + ") failed: " + errname(error);
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
    {
        ovrin_trace(1, __func__, __FILE__, __LINE__, "Throwing: %s", "std::runtime_error(text)");
        ovrin_tstack(1, __func__, __FILE__, __LINE__);
    }
    throw std::runtime_error(text);
}
} // namespace

void LockEntireFile(int in_fd, bool in_exclusive, bool in_abortOnFailure)
{
    LockWithFCNTL(true, in_exclusive, in_fd, in_abortOnFailure);
}

void UnlockEntireFile(int in_fd, bool in_abortOnFailure)
{
    LockWithFCNTL(false, false, in_fd, in_abortOnFailure);
}
} // namespace Ovrin
