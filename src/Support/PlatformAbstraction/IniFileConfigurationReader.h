// IniFileConfigurationReader: finds an ini file in a fixed order of directories and returns one section's entries.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/VariantMap.h"

namespace Ovrin
{
namespace Support
{
class TextFile;

/// Reads only; keeps no state between calls. Keys, values and section names are 8-bit text in the application's
/// ANSI encoding; section names are upper-cased, and keys too unless the keep-case flag is set.
class IniFileConfigurationReader
{
public:
    /// Sections by upper-cased name; entries before the first header belong to the NULL section name.
    typedef std::map<ovrin_wstring, VariantMap, ovrin_wstring::CaseInsensitiveComparator> SectionMap;

    explicit IniFileConfigurationReader(bool in_keepCase = false);
    virtual ~IniFileConfigurationReader();

    /// Replaces the map's content with the entries of the section (null: the entries before any header) and
    /// returns true; returns false and leaves the map alone when no candidate file opens. A line that does not
    /// parse throws ProductException "IniParseError" (path, number of lines read before it) and leaves the map
    /// alone, and so does a candidate that is not a regular file (a FIFO, a device: line 0, at once, unread); an unset
    /// HOME throws std::runtime_error when the search reaches the home directory.
    bool LoadConfiguration(VariantMap& io_settings, const ovrin_wstring& in_directory, const ovrin_wstring& in_fileName,
                           const ovrin_wstring* in_section);

    /// The full read: the entries of the sections that equal the filter (null: the entries before any header).
    bool LoadConfiguration(SectionMap& io_sections, const ovrin_wstring& in_directory, const ovrin_wstring& in_fileName,
                           const ovrin_wstring* in_sectionFilter);

    /// The first candidate that opens for reading: in the directory ("" is "./", "$HOME" the home directory,
    /// "$ETC" is "/etc"), then the hidden file ".<name>" in $HOME, then /etc; null when none opens. A candidate
    /// that is there but is no regular file ends the search with "IniParseError" (its path, line 0): it is never
    /// waited on or read, and the next candidate is not taken in its place.
    AutoPtr<TextFile> OpenIniFile(const ovrin_wstring& in_directory, const ovrin_wstring& in_fileName);

private:
    bool m_keepCase;
};
} // namespace Support
} // namespace Ovrin
