// IFile: reads and writes through the span forms, ReadFully and the exception scope guard.
#include "Support/PlatformAbstraction/IFile.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/NumberCast.h"
#include "Support/SupportMessageKeys.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <exception>
#include <string>

namespace Ovrin
{
namespace Support
{
// Turns the pointer-and-size calls into the span calls that a derived file implements, and builds
// ReadFully on a single span Read. Both ReadFully forms end in the span one, which holds the scope
// guard so that a failing GetPosition or Read throws instead of handing back -1. The guard puts
// the caller's error mode back on every way out of the scope.
IFile::~IFile() = default;

IFile::ExceptionEnabler::ExceptionEnabler(IFile& in_file) : m_file(in_file), m_origMode(in_file.GetErrorMode())
{
    OVRIN_ASSERT_MSG(static_cast<unsigned>(m_origMode) < 2, "Invalid error mode %d", static_cast<int>(m_origMode));
    if (ERRORMODE_EXCEPTIONS != m_origMode)
        m_file.SetErrorMode(ERRORMODE_EXCEPTIONS);
}

IFile::ExceptionEnabler::~ExceptionEnabler()
{
    if (static_cast<unsigned>(m_origMode) >= 2)
        OVRIN_ABORT("Invalid error mode %d", static_cast<int>(m_origMode));
    if (ERRORMODE_EXCEPTIONS == m_origMode)
        return;
    // The guard may be destroyed while another exception unwinds, so nothing may leave this
    // destructor. A mode that cannot be restored ends the process.
    try
    {
        m_file.SetErrorMode(m_origMode);
    }
    catch (...)
    {
        std::terminate();
    }
}

ovrin_int64 IFile::Read(void* out_buffer, ovrin_int64 in_size)
{
    const std::size_t size = OVRIN_NUMBER_CAST_THROW(std::size_t, in_size);
    return Read(ByteSpan{out_buffer, size});
}

ovrin_int64 IFile::Write(const void* in_buffer, ovrin_int64 in_size)
{
    const std::size_t size = OVRIN_NUMBER_CAST_THROW(std::size_t, in_size);
    return Write(ConstByteSpan{in_buffer, size});
}

void IFile::ReadFully(void* out_buffer, ovrin_int64 in_size)
{
    OVRIN_ASSERT(in_size >= 0);
    ReadFully(ByteSpan{out_buffer, static_cast<std::size_t>(in_size)});
}

void IFile::ReadFully(ByteSpan io_span)
{
    // An empty span returns before the file is touched, so neither its mode nor its position
    // matters.
    if (0 == io_span.size)
        return;
    ExceptionEnabler exceptions(*this);
    // Taken before the read moves it, because the message reports where the read began. With 10
    // bytes asked for and 4 left, it names 10, the file, this start and 4.
    const ovrin_int64 start = GetPosition();
    const ovrin_int64 bytesRead = Read(io_span);
    const ovrin_int64 size = static_cast<ovrin_int64>(io_span.size);
    OVRIN_ASSERT(bytesRead >= 0);
    OVRIN_ASSERT(bytesRead <= size);
    if (bytesRead < size)
    {
        OVRIN_THROW(
            ProductException(QEL_LOCALIZABLE_DIAG4(SUPPORT_ERROR, Msg::Support::ReadFullyEOF, std::to_string(size),
                                                   GetName(), std::to_string(start), std::to_string(bytesRead))));
    }
}
} // namespace Support
} // namespace Ovrin
