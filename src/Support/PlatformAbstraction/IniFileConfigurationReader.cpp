// IniFileConfigurationReader: the candidate search, the line parser with its comment and quoting rules, and the
// merge of sections.
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/SensitiveSettings.h"
#include "Support/StringUtilities.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

#include <stdexcept>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace IniParsing
{
// Finds an ini file in up to three places, parses it line by line and stores the settings of one
// section in the caller's map. The section-map LoadConfiguration does the work: OpenIniFile picks
// the file, then each line is stripped of its comment and becomes a blank, a section header or a
// key and value. The settings-map form runs it on a map of its own and hands over the one section
// found. A missing file gives false, while a line that does not parse ends as a ProductException
// with the file name and a line count.
const ovrin_wstring g_quote(L"'");
const ovrin_wstring g_doubleQuote(L"\"");

/// The home directory, or empty when HOME is unset: a process started without one (a service) has no user ini
/// file, and the search goes on without it.
std::string HomeDirectory()
{
    const char* home = ovrin_getenv(nullptr, nullptr, "HOME");
    return home ? home : std::string();
}

/// The file name as 8-bit text in the application encoding.
std::string Narrow(const ovrin_wstring& in_text)
{
    return in_text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}

/// Empty (no candidate) without HOME.
std::string InHomeDirectory(const ovrin_wstring&, const ovrin_wstring& in_fileName)
{
    const std::string home = HomeDirectory();
    return home.empty() ? std::string() : home + "/." + Narrow(in_fileName);
}

// An empty directory means the current one. "$HOME" and "$ETC" are matched as whole strings, so
// "$HOME/conf" is taken literally as a path. For "$HOME" the result can be empty, which the search
// skips.
std::string InSpecifiedDirectory(const ovrin_wstring& in_directory, const ovrin_wstring& in_fileName)
{
    const std::string directory = Narrow(in_directory);
    if (directory.empty())
        return "./" + Narrow(in_fileName);
    if ("$HOME" == directory)
        return InHomeDirectory(in_directory, in_fileName);
    if ("$ETC" == directory)
        return "/etc/" + Narrow(in_fileName);
    return directory + "/" + Narrow(in_fileName);
}

std::string InETCDirectory(const ovrin_wstring&, const ovrin_wstring& in_fileName)
{
    return "/etc/" + Narrow(in_fileName);
}

// Carries no text of its own: the catch in LoadConfiguration turns it into the parse error with
// the file name and line count.
[[noreturn]] void ThrowParseError()
{
    OVRIN_THROW(std::exception());
}

/// Removes a pair of enclosing quotes; a value that starts with a quote must end with the same one, first seen
/// again at its last position.
void Unquote(ovrin_wstring& io_value, const std::string& in_key)
{
    // Expects a trimmed value. One of fewer than two characters cannot hold a pair, so a lone
    // quote is kept as it is.
    const int length = io_value.GetLength();
    if (length < 2)
        return;
    for (const ovrin_wstring* quote : {&g_quote, &g_doubleQuote})
    {
        if (!io_value.StartsWith(*quote))
            continue;
        // The next quote after the first must be the last character. 'ab' has length 4 and its
        // second quote at 3, so two characters from index 1 remain; 'a'b' finds one at 2 and is
        // refused.
        if (length - 1 == io_value.Find(*quote, 1))
        {
            io_value = io_value.Substr(1, length - 2);
            return;
        }
        // The masked form is used for the trace and the exception alike, since LoadConfiguration
        // traces the exception's message again.
        const std::string shown = MaskSettingValue(in_key, io_value.GetAsUTF8());
        OVRIN_TRACE(1, "Value incorrectly quoted: %s", shown.c_str());
        OVRIN_THROW(
            std::runtime_error("IniFileConfigurationReader::LoadConfiguration(): Value incorrectly quoted: " + shown));
    }
}

/// Whether the current section is the one asked for, compared both ways with the map's comparator.
bool CheckSegmentFilter(const IniFileConfigurationReader::SectionMap& in_sections, const ovrin_wstring& in_current,
                        const ovrin_wstring* in_filter)
{
    // A null filter stands for the empty name, which selects the settings above the first section
    // header and not those of all sections. Two names match when neither sorts before the other,
    // so a match here is exactly what the map treats as the same key.
    const ovrin_wstring filter = in_filter ? *in_filter : ovrin_wstring();
    const bool result = !in_sections.key_comp()(in_current, filter) && !in_sections.key_comp()(filter, in_current);
    OVRIN_TRACE(3, "Curr=\"%s\" Filter=\"%s\" Result=%s", in_current.GetAsUTF8().c_str(), filter.GetAsUTF8().c_str(),
                result ? "True" : "False");
    return result;
}
} // namespace IniParsing

IniFileConfigurationReader::IniFileConfigurationReader(bool in_keepCase) : m_keepCase(in_keepCase) {}

IniFileConfigurationReader::~IniFileConfigurationReader() = default;

AutoPtr<TextFile> IniFileConfigurationReader::OpenIniFile(const ovrin_wstring& in_directory,
                                                          const ovrin_wstring& in_fileName)
{
    using namespace IniParsing;
    typedef std::string (*Candidate)(const ovrin_wstring&, const ovrin_wstring&);
    // The order is the precedence, and the first file that opens wins; later ones are not merged
    // in. For directory /opt/x, file a.ini and HOME /home/u the search tries /opt/x/a.ini,
    // /home/u/.a.ini and /etc/a.ini.
    static const Candidate s_candidates[] = {&InSpecifiedDirectory, &InHomeDirectory, &InETCDirectory};
    for (const Candidate candidate : s_candidates)
    {
        const std::string path = candidate(in_directory, in_fileName);
        if (path.empty())
            continue;
        try
        {
            AutoPtr<TextFile> file(
                new TextFile(ovrin_wstring(path), OPENMODE_READONLY, nullptr, false, FileRule::REGULAR));
            if (file->IsOpen())
                return file;
        }
        catch (const ProductException& e)
        {
            OVRIN_ERROR_TRACE();
            // A FIFO or a device would be read without end or waited on: refused as a file that does not parse.
            if (e.GetLocalizableDiagnostic().GetMessageKey() == Msg::Support::FileRefused.Key())
            {
                OVRIN_THROW(ProductException(
                    QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::IniParseError, ovrin_wstring(path), "0")));
            }
        }
    }
    return AutoPtr<TextFile>();
}

bool IniFileConfigurationReader::LoadConfiguration(SectionMap& io_sections, const ovrin_wstring& in_directory,
                                                   const ovrin_wstring& in_fileName,
                                                   const ovrin_wstring* in_sectionFilter)
{
    using namespace IniParsing;
    OVRIN_TRACE(1, "%s/%s : [%s]", in_directory.GetAsUTF8().c_str(), in_fileName.GetAsUTF8().c_str(),
                in_sectionFilter ? in_sectionFilter->GetAsUTF8().c_str() : "");

    AutoPtr<TextFile> file = OpenIniFile(in_directory, in_fileName);
    if (!file)
    {
        OVRIN_TRACE(1, "Couldn't open file:");
        return false;
    }

    unsigned long long linesRead = 0;
    try
    {
        ovrin_wstring section;
        std::string line;
        while (file->ReadLine(line))
        {
            OVRIN_TRACE(3, "Line=\"%s\"", MaskSettingLine(line).c_str());
            // The comment is cut before quotes are looked at, so # and ; end the text inside a
            // quoted value too.
            const size_t comment = line.find_first_of("#;");
            if (std::string::npos != comment)
                line.erase(comment);
            LTrim(RTrim(line));
            if (line.empty())
            {
                OVRIN_TRACE(3, "Blank line");
            }
            else if ('[' == line.front() && ']' == line.back() && line.size() >= 2)
            {
                // The name is upper-cased before it is compared or stored. An empty pair of
                // brackets leads back to the unnamed section.
                section = ovrin_wstring(line.substr(1, line.size() - 2));
                section.ToUpper(ovrin_wstring::DEFAULT_LOCALE);
                OVRIN_TRACE(3, "Section=\"%s\"", section.GetAsUTF8().c_str());
            }
            else
            {
                // The first equals sign splits the line, so a=b=c gives key a and value b=c. A
                // line without one, or starting with one, fails the whole load.
                const size_t equals = line.find('=');
                if (std::string::npos == equals || 0 == equals)
                    ThrowParseError();
                ovrin_wstring key(line.substr(0, equals));
                key.Trim();
                const std::string keyText = key.GetAsUTF8();
                ovrin_wstring value =
                    equals + 1 == line.size() ? ovrin_wstring::Empty() : ovrin_wstring(line.substr(equals + 1));
                value.Trim();
                // Trimming comes first so that the quotes are the outermost characters; blanks
                // inside them survive. This runs ahead of the section test, so a badly quoted
                // value fails the load even in a section nobody asked for.
                Unquote(value, keyText);
                OVRIN_TRACE(3, "Key=\"%s\" Value=\"%s\"", keyText.c_str(),
                            MaskSettingValue(keyText, value.GetAsUTF8()).c_str());
                if (CheckSegmentFilter(io_sections, section, in_sectionFilter))
                {
                    if (!m_keepCase)
                        key.ToUpper(ovrin_wstring::DEFAULT_LOCALE);
                    // A section the caller's map already holds is added to, not replaced, and a
                    // repeated key keeps its last value. A new inner map takes over the outer
                    // map's comparator, so keys and section names compare alike.
                    SectionMap::iterator entries = io_sections.find(section);
                    if (io_sections.end() == entries)
                        entries = io_sections.emplace(section, VariantMap(io_sections.key_comp())).first;
                    entries->second[key] = Variant(std::move(value));
                }
            }
            // Counts finished lines, blank ones and headers included. A failure on the third line
            // is therefore reported with 2.
            ++linesRead;
        }
    }
    catch (...)
    {
        // The message has to be read inside the handler, while the exception is still current.
        // Settings stored from earlier lines stay in the caller's map.
        const ovrin_wstring reason = ErrorException::GetCurrentExceptionMessage();
        OVRIN_TRACE(1, "Error while reading/parsing line %llu of '%s': %s", linesRead, in_fileName.GetAsUTF8().c_str(),
                    reason.GetAsUTF8().c_str());
        const ovrin_wstring path = file->GetName();
        file->Close();
        OVRIN_THROW(ProductException(
            QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::IniParseError, path, std::to_string(linesRead))));
    }
    file->Close();
    return true;
}

bool IniFileConfigurationReader::LoadConfiguration(VariantMap& io_settings, const ovrin_wstring& in_directory,
                                                   const ovrin_wstring& in_fileName, const ovrin_wstring* in_section)
{
    ovrin_wstring filter;
    if (in_section)
    {
        filter = *in_section;
        filter.ToUpper(ovrin_wstring::DEFAULT_LOCALE);
    }
    // Parsing into a local map leaves the caller's settings untouched when the file is missing or
    // an exception passes through.
    SectionMap sections(io_settings.key_comp());
    if (!LoadConfiguration(sections, in_directory, in_fileName, in_section ? &filter : nullptr))
        return false;
    SectionMap::iterator found = sections.find(in_section ? filter : ovrin_wstring());
    // On success the old settings are replaced, not merged. A file without the section still
    // returns true and leaves an empty map with the same comparator.
    io_settings = found == sections.end() ? VariantMap(io_settings.key_comp()) : std::move(found->second);
    return true;
}
} // namespace Support
} // namespace Ovrin
