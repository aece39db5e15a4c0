// Self-check of the support runtime: a few conversions, an exception text and the low-level trace, with a short
// report on standard output. Exits 0 when every check passes.
#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ovrin::Support;

namespace
{
int g_failures = 0;

void Report(bool in_ok, const char* in_what, const std::string& in_detail)
{
    std::printf("  [%s] %-26s %s\n", in_ok ? " ok " : "FAIL", in_what, in_detail.c_str());
    if (!in_ok)
        ++g_failures;
}

void CheckConversions()
{
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(utf8);
    Report(10 == text.GetLength() && utf8 == text.GetAsUTF8(), "UTF-8 round trip",
           std::to_string(text.GetLength()) + " UTF-16 code units, " + std::to_string(utf8.size()) + " bytes");

    const std::string windows = text.GetAsAnsiString(ENC_CP1252);
    Report(std::string("Gr\xFC\xDF"
                       "e \x80 \x1A") == windows,
           "to cp1252", std::to_string(windows.size()) + " bytes, the emoji substituted");

    const unsigned char utf16be[] = {0x00, 'O', 0x00, 'K', 0x20, 0xAC};
    const ovrin_wstring fromBigEndian(utf16be, sizeof(utf16be), ENC_UTF_16BE);
    Report("OK\xE2\x82\xAC" == fromBigEndian.GetAsUTF8(), "from UTF-16BE", fromBigEndian.GetAsUTF8());

    Report(ENC_UTF_8 == ICUUtils::GetEncodingEnum("UTF8"), "encoding name \"UTF8\"",
           std::string("resolves to ") + ICUUtils::GetEncoding(ICUUtils::GetEncodingEnum("UTF8")));

    int opened = 0;
    for (int i = ENC_MIN; i <= ENC_MAX; ++i)
    {
        const unsigned char input[4] = {'A', 0, 0, 0};
        const int width = (1 == i || 2 == i) ? 2 : (3 == i || 4 == i) ? 4 : 1;
        try
        {
            ovrin_wstring(input, width, static_cast<EncodingType>(i));
            ++opened;
        }
        catch (const ErrorException&)
        {
        }
    }
    Report(opened >= 120, "encoding converters", std::to_string(opened) + " of " + std::to_string(ENC_COUNT) +
                                                     " open with the installed ICU data");
}

void CheckException()
{
    try
    {
        throw SupportException(SupportError(SI_ERR_INVALID_ARG));
    }
    catch (const ErrorException& e)
    {
        const std::string expected = "Unformatted ErrorException: {Message=\"LocalizableDiagnostic(MessageKey="
                                     "\\\"InvalidArgument\\\" ComponentID=3)\" ComponentID=3 RowNumber=UNKNOWN "
                                     "ColumnNumber=UNKNOWN DiagState=63}";
        Report(expected == e.what() && std::string("HY000") == SQLState(e.GetStateKey()).c_str(),
               "exception text", std::string(SQLState(e.GetStateKey()).c_str()) + " " + e.what());
    }
}

void CheckTrace()
{
    char directory[] = "/tmp/ovrin-selfcheck-XXXXXX";
    if (!mkdtemp(directory))
    {
        Report(false, "low-level trace", "no temporary directory");
        return;
    }
    const std::string file = std::string(directory) + "/selfcheck.log";
    const std::string value = "2t:" + std::string(directory) + "/selfcheck";
    const pid_t child = fork();
    if (0 == child)
    {
        setenv(Ovrin::OVRIN_TRACE_VARIABLE, value.c_str(), 1);
        Ovrin::_ovrin_trace_check();
        OVRIN_TRACE(2, "self-check line %d", 42);
        OVRIN_TRACE(3, "%s", "above the level");
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    const bool ok = WIFEXITED(status) && std::string::npos != lines.find("\tself-check line 42\t tid:") &&
                    std::string::npos == lines.find("above the level") &&
                    std::string::npos != lines.find("Starting to trace with TR4CE=");
    Report(ok, "low-level trace", "TR4CE=" + value + " wrote " + std::to_string(lines.size()) + " bytes");
    unlink(file.c_str());
    rmdir(directory);
}
} // namespace

int main()
{
    std::printf("Support runtime self-check\n");
    try
    {
        CheckConversions();
        CheckException();
        CheckTrace();
    }
    catch (...)
    {
        Report(false, "unexpected exception", ErrorException::GetCurrentExceptionMessage().GetAsUTF8());
    }
    std::printf("%s: %d failed\n", g_failures ? "FAILED" : "passed", g_failures);
    return g_failures ? 1 : 0;
}
