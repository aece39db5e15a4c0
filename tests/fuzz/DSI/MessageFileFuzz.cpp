// Fuzz target: any bytes read as an XML message file (the first byte sets after how many messages each read
// pauses), read on until the end. A file may be refused only with the reader's three named failures (empty, no
// package, not well-formed XML); nothing may crash, and every message handed over has a finished text that starts
// with its component prefix.
#include "../ExpectedFailures.h"
#include "DSI/ParserContext.h"
#include "Support/PlatformAbstraction/BinaryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace Ovrin;
using namespace Ovrin::Support;

namespace
{
class PausingSink : public DSI::ParserContext::MessageSink
{
public:
    explicit PausingSink(unsigned in_every) : m_every(in_every ? in_every : 1) {}

    bool Add(int, const ovrin_wstring& in_key, ovrin_wstring in_text, int) override
    {
        if (in_key.IsNull() || in_text.IsNull() || 0 != in_text.GetAsUTF8().find('['))
            std::abort();
        return 0 == ++m_count % m_every;
    }

private:
    unsigned m_every;
    unsigned m_count = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_initialized = (ovrin_wstring::InitializeAppCharEncoding(), true);
    (void)s_initialized;
    if (0 == size)
        return 0;
    const int fd = memfd_create("ovrin-message-file-fuzz", MFD_CLOEXEC);
    if (fd < 0 || static_cast<ssize_t>(size - 1) != write(fd, data + 1, size - 1))
        std::abort();
    const std::map<int, ovrin_wstring> names{{2, ovrin_wstring(L"Named")}};
    try
    {
        AutoPtr<IFile> file(
            new BinaryFile(ovrin_wstring("/proc/self/fd/" + std::to_string(fd)), OPENMODE_READONLY, nullptr, true));
        DSI::ParserContext context(std::move(file), ovrin_wstring(L"\"fuzz\""), &names, true);
        PausingSink sink(data[0] % 8);
        int rounds = 0;
        while (context.ParseXMLFile(sink))
        {
            if (++rounds > 1000000)
                std::abort();
        }
        if (context.ParseXMLFile(sink))
            std::abort(); // a finished read stays finished
    }
    catch (const std::exception& e)
    {
        if (!OvrinFuzz::IsRuntimeError(e, "Error message file was empty.") &&
            !OvrinFuzz::IsRuntimeError(e, "Error message file contained no package tag.") &&
            !OvrinFuzz::IsRuntimeError(e, "XML_Parse() failed while parsing error message file."))
            throw;
    }
    close(fd);
    return 0;
}
