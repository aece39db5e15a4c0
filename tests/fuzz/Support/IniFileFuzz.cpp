// Fuzz target: any bytes read as an ini file (through an in-memory file), every section asked for in turn. A line
// may be refused with ProductException "IniParseError"; nothing may crash.
#include "Support/Exceptions/ProductException.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace Ovrin::Support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_initialized = (ovrin_wstring::InitializeAppCharEncoding(), true);
    (void)s_initialized;
    const int fd = memfd_create("ovrin-ini-fuzz", MFD_CLOEXEC);
    if (fd < 0 || static_cast<ssize_t>(size) != write(fd, data, size))
        std::abort();
    // The reader joins directory and name: /proc/self/fd/<n> opens the in-memory file from its start.
    const ovrin_wstring directory(L"/proc/self/fd");
    const ovrin_wstring name(std::to_string(fd));
    IniFileConfigurationReader reader;
    IniFileConfigurationReader::SectionMap sections;
    const ovrin_wstring driver(L"DRIVER");
    for (const ovrin_wstring* filter : {static_cast<const ovrin_wstring*>(nullptr), &driver})
    {
        try
        {
            if (!reader.LoadConfiguration(sections, directory, name, filter))
                std::abort();
        }
        catch (const ProductException&)
        {
        }
    }
    close(fd);
    return 0;
}
