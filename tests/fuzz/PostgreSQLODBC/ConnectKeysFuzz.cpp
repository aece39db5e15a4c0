// Fuzz target: connection keys read into the settings record. The input is "key=value" pairs separated by ";"
// (UTF-8); an even first byte adds the four required keys first. A read either fails with a missing key, a TLS mode
// that names none, a user or database too long for the start-up message or a number that does not convert, or leaves
// a record whose limits hold: sizes at least 1, a credential duration of 900 to 3600 seconds, a valid TLS mode, at
// most one fetch mode in conflict, and with the identity login a CA file and a region without blanks around it or
// capitals.
#include "../ExpectedFailures.h"
#include "DSI/Exceptions/DSIException.h"
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/NumberConversionException.h"
#include "Support/Variant.h"
#include "Support/VariantMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

using Ovrin::PostgreSQLODBC::VUDConnectKeyReader;
using Ovrin::PostgreSQLODBC::VUDSettings;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::Variant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
        return 0;
    Ovrin::Support::VariantMap keys;
    if (0 == (in_data[0] & 1))
    {
        keys[ovrin_wstring(L"UID")] = Variant(ovrin_wstring(L"u"));
        keys[ovrin_wstring(L"PWD")] = Variant(ovrin_wstring(L"p"));
        keys[ovrin_wstring(L"Server")] = Variant(ovrin_wstring(L"s"));
        keys[ovrin_wstring(L"Database")] = Variant(ovrin_wstring(L"d"));
    }
    const std::string text(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    for (std::size_t start = 0; start <= text.size();)
    {
        std::size_t end = text.find(';', start);
        if (std::string::npos == end)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (std::string::npos != equals && 0 < equals)
            keys[ovrin_wstring::CreateFromUTF8(pair.substr(0, equals))] =
                Variant(ovrin_wstring::CreateFromUTF8(pair.substr(equals + 1)));
        start = end + 1;
    }

    VUDSettings settings;
    try
    {
        VUDConnectKeyReader(keys, nullptr, nullptr).Read(settings, VUDConnectKeyReader::ConnectionFacts());
    }
    catch (const std::exception& e)
    {
        if (!OvrinFuzz::IsError<Ovrin::DSI::DSIException>(e, "DSIReqSettingNotFound") &&
            !OvrinFuzz::IsError<Ovrin::Support::ErrorException>(e, "VUDInvalidSSLMode") &&
            !OvrinFuzz::IsError<Ovrin::Support::ErrorException>(e, "VUDStartupMessageTooLong") &&
            nullptr == dynamic_cast<const Ovrin::Support::NumberConversionException*>(&e))
            throw;
        return 0;
    }
    if (settings.m_fetchSize < 1 || settings.m_maxVarchar < 1 || settings.m_maxLongVarchar < 1 ||
        settings.m_maxBytea < 1)
        std::abort();
    if (settings.m_duration < 900 || settings.m_duration > 3600)
        std::abort();
    if (!VUDConnectKeyReader::IsValidSSLMode(ovrin_wstring::CreateFromUTF8(settings.m_sslMode)))
        std::abort();
    if ((settings.m_useDeclareFetch && settings.m_singleRowMode) ||
        (settings.m_useMultipleStatements && (settings.m_singleRowMode || settings.m_useDeclareFetch)))
        std::abort();
    if (Ovrin::DriverSupport::DS_TLS_UNRESTRICTED == settings.m_minTls)
        std::abort();
    const std::string& region = settings.m_region;
    if (settings.m_kelmAuthentication &&
        (settings.m_caFile.empty() || std::string::npos != region.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") ||
         (!region.empty() && (' ' == region.front() || ' ' == region.back()))))
        std::abort();
    return 0;
}
