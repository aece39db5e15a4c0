// ovrin_messages: generates the en-US message files from the message registry, and checks the registry against
// those files (read through the message manager) and against every key the sources post.
//   ovrin_messages generate <messages folder> [<driver file>]     writes <folder>/en-US/<File>.xml: the SDK's files,
//                                                                 or the file of that driver package
//   ovrin_messages check-files <messages folder> [<driver file>]  the files there are exactly what generate writes
//   ovrin_messages check <src folder> <messages folder> [<driver sources> <driver messages folder>]...
//                                                                 a driver's folders: its code and its files
#include "DSI/DSIMessageManager.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/MessageRegistry.h"
#include "Support/ComponentId.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SharedPtr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Ovrin;
using DSI::MessageRegistry::Row;

namespace
{
std::string XmlEscape(const std::string& in_text, bool in_attribute)
{
    std::string out;
    for (const char c : in_text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += in_attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// The "Package" element of a component with every row of the component.
std::string PackageText(int in_componentId, const char* in_defaultComponent)
{
    std::string text = "  <Package ID=\"" + std::to_string(in_componentId) + "\" DefaultComponent=\"" +
                       XmlEscape(in_defaultComponent, true) + "\">\n";
    for (const Row& row : DSI::MessageRegistry::ROWS)
    {
        if (row.componentId != in_componentId)
            continue;
        text += "    <Error Key=\"" + XmlEscape(row.key, true) + "\" NativeErrorCode=\"" +
                std::to_string(row.nativeCode) + "\" Params=\"" + std::to_string(row.paramCount) + "\">" +
                XmlEscape(row.text, false) + "</Error>\n";
    }
    return text + "  </Package>\n";
}

std::string FileText(const std::string& in_packages, const std::string& in_command)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Generated from src/Support/MessageRegistry.def; do not edit. Edit the registry and run\n"
           "     build/release/tests/messages/ovrin_messages " +
           in_command +
           " -->\n"
           "<Messages>\n" +
           in_packages + "</Messages>\n";
}

/// The files the registry generates, relative to the messages folder, with their contents: the SDK's files, or
/// with in_driverFile the file of that driver package alone.
std::map<std::string, std::string> GenerateFiles(const std::string& in_driverFile = std::string())
{
    std::map<std::string, std::string> files;
    const std::string locale = DSI::DEFAULT_MESSAGE_LOCALE;
    if (!in_driverFile.empty())
    {
        std::string packages;
        for (const DSI::MessageRegistry::DriverPackage& package : DSI::MessageRegistry::DRIVER_PACKAGES)
        {
            if (in_driverFile == package.fileName)
                packages += PackageText(package.componentId, package.defaultComponent);
        }
        if (!packages.empty())
            files[locale + "/" + in_driverFile + ".xml"] =
                FileText(packages, "generate <the driver's messages folder> " + in_driverFile);
        return files;
    }
    for (const char* fileName : DSI::SDK_MESSAGE_FILES)
    {
        std::string packages;
        for (const DSI::MessageRegistry::Package& package : DSI::MessageRegistry::PACKAGES)
        {
            bool inFile = false;
            for (const DSI::ComponentFile& mapping : DSI::INITIAL_COMPONENT_FILES)
                inFile = inFile || (mapping.componentId == package.componentId && fileName == mapping.fileName);
            if (inFile)
                packages += PackageText(package.componentId, package.defaultComponent);
        }
        files[locale + "/" + fileName + ".xml"] = FileText(packages, "generate src/DSI/Messages");
    }
    return files;
}

std::string ReadFile(const fs::path& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Generate(const fs::path& in_folder, const std::string& in_driverFile)
{
    const std::map<std::string, std::string> files = GenerateFiles(in_driverFile);
    if (files.empty())
    {
        std::cerr << "no driver package has the file " << in_driverFile << "\n";
        return 1;
    }
    for (const auto& file : files)
    {
        const fs::path path = in_folder / file.first;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << file.second;
        std::cout << "wrote " << path.string() << "\n";
    }
    return 0;
}

int CheckFiles(const fs::path& in_folder, const std::string& in_driverFile)
{
    const std::map<std::string, std::string> files = GenerateFiles(in_driverFile);
    int faults = files.empty() ? 1 : 0;
    for (const auto& file : files)
    {
        const fs::path path = in_folder / file.first;
        if (ReadFile(path) != file.second)
        {
            std::cerr << path.string() << ": not what the registry generates; run ovrin_messages generate "
                      << in_folder.string() << (in_driverFile.empty() ? "" : " " + in_driverFile) << "\n";
            ++faults;
        }
    }
    return faults ? 1 : 0;
}

/// Collects "file:line: text" faults.
class Faults
{
public:
    void Add(const std::string& in_where, const std::string& in_text)
    {
        std::cerr << in_where << ": " << in_text << "\n";
        ++m_count;
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

/// The registry's own rules, row by row (the build checks them too; this names the row).
void CheckRows(Faults& io_faults)
{
    using namespace DSI::MessageRegistry;
    std::map<std::pair<int, std::string>, std::size_t> keys;
    std::map<std::pair<int, int>, std::size_t> codes;
    std::set<int> packaged;
    for (const Package& package : PACKAGES)
        packaged.insert(package.componentId);
    for (const DriverPackage& package : DRIVER_PACKAGES)
        packaged.insert(package.componentId);
    for (std::size_t i = 0; i < ROW_COUNT; ++i)
    {
        const Row& row = ROWS[i];
        const std::string where = std::string("registry row ") + row.key;
        if (!UsesExactlyItsParams(row.text, row.paramCount))
            io_faults.Add(where, "the text does not use exactly %1% to %" + std::to_string(row.paramCount) + "%");
        if (-1 == row.nativeCode)
            io_faults.Add(where, "native code -1 marks fallback texts");
        if (!packaged.count(row.componentId))
            io_faults.Add(where, "component " + std::to_string(row.componentId) + " has no package");
        if (!keys.emplace(std::make_pair(row.componentId, std::string(row.key)), i).second)
            io_faults.Add(where, "the key is already in component " + std::to_string(row.componentId));
        if (!codes.emplace(std::make_pair(row.componentId, row.nativeCode), i).second)
            io_faults.Add(where, "the native code is already used in component " + std::to_string(row.componentId));
    }
}

/// A driver's code and its message files: the folder whose sources post the driver's keys, and the folder holding
/// en-US/<file>.xml of its package.
struct DriverFolders
{
    fs::path sources;
    fs::path messages;
};

/// The driver package of a component, or null.
const DSI::MessageRegistry::DriverPackage* FindDriverPackage(int in_componentId)
{
    for (const DSI::MessageRegistry::DriverPackage& package : DSI::MessageRegistry::DRIVER_PACKAGES)
    {
        if (in_componentId == package.componentId)
            return &package;
    }
    return nullptr;
}

/// Every row's key through the message manager, its finished text and native code: the SDK's files from the
/// messages folder and the drivers' files from theirs, laid side by side in one folder as beside a driver library,
/// the drivers' files registered as the drivers register them. A driver package without its folder is a fault.
void CheckThroughManager(const fs::path& in_messages, const std::vector<DriverFolders>& in_drivers, Faults& io_faults)
{
    using namespace Support;
    char dir[] = "/tmp/ovrin-messages-XXXXXX";
    if (!::mkdtemp(dir))
    {
        io_faults.Add("setup", "no temporary folder");
        return;
    }
    const fs::path localeFolder = fs::path(dir) / DSI::DEFAULT_MESSAGE_LOCALE;
    fs::create_directories(localeFolder);
    for (const char* fileName : DSI::SDK_MESSAGE_FILES)
    {
        const std::string name = std::string(fileName) + ".xml";
        std::ofstream(localeFolder / name, std::ios::binary)
            << ReadFile(in_messages / DSI::DEFAULT_MESSAGE_LOCALE / name);
    }
    std::set<int> givenDrivers;
    for (const DSI::MessageRegistry::DriverPackage& package : DSI::MessageRegistry::DRIVER_PACKAGES)
    {
        const std::string name = std::string(package.fileName) + ".xml";
        for (const DriverFolders& driver : in_drivers)
        {
            const fs::path file = driver.messages / DSI::DEFAULT_MESSAGE_LOCALE / name;
            if (fs::exists(file))
            {
                std::ofstream(localeFolder / name, std::ios::binary) << ReadFile(file);
                givenDrivers.insert(package.componentId);
            }
        }
        if (!givenDrivers.count(package.componentId))
            io_faults.Add(std::string("driver package ") + package.fileName,
                          "no driver messages folder holds its file");
    }
    const std::string ini = std::string(dir) + "/ovrin.ini";
    std::ofstream(ini) << "[Driver]\nERRORMESSAGESPATH=" << dir << "\n";
    ::setenv("OVRININI", ini.c_str(), 1);
    Platform::InitializePlatform(false, Platform::ODBC);
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                           ovrin_wstring(L"Driver"));
    {
        SharedPtr<DSI::DSIMessageSource> source(new DSI::DSIMessageSource(true));
        std::map<int, std::string> names;
        for (const DSI::MessageRegistry::Package& package : DSI::MessageRegistry::PACKAGES)
            names[package.componentId] = package.defaultComponent;
        for (const DSI::MessageRegistry::DriverPackage& package : DSI::MessageRegistry::DRIVER_PACKAGES)
        {
            names[package.componentId] = package.defaultComponent;
            if (givenDrivers.count(package.componentId))
                source->RegisterMessages(package.fileName, package.componentId);
        }
        for (const Row& row : DSI::MessageRegistry::ROWS)
        {
            if (FindDriverPackage(row.componentId) && !givenDrivers.count(row.componentId))
                continue;
            ovrin_wstring text;
            int nativeCode = 0;
            source->LoadMessage("en-US", ovrin_wstring::CreateFromUTF8(row.key), row.componentId, text, nativeCode);
            const std::string expected =
                "[Ovrin][" + names[row.componentId] + "] (" + std::to_string(row.nativeCode) + ") " + row.text;
            if (nativeCode != row.nativeCode || text.GetAsUTF8() != expected)
                io_faults.Add(std::string("message ") + row.key, "the manager gives \"" + text.GetAsUTF8() + "\"");
        }
    }
    OvrinSettingReader::Finalize();
    Platform::UninitializePlatform();
    fs::remove_all(dir);
}

/// A source file with its comments blanked out (lines kept) and its string literals.
struct Lexed
{
    struct Literal
    {
        std::string text; // as written, escapes not decoded
        int line;
    };
    std::string code;
    std::vector<Literal> literals;
};

Lexed Lex(const std::string& in_text)
{
    Lexed out;
    out.code = in_text;
    int line = 1;
    const std::size_t size = in_text.size();
    const auto blank = [&](std::size_t in_from, std::size_t in_to)
    {
        for (std::size_t k = in_from; k < in_to && k < size; ++k)
        {
            if ('\n' != out.code[k])
                out.code[k] = ' ';
        }
    };
    for (std::size_t i = 0; i < size;)
    {
        const char c = in_text[i];
        if ('\n' == c)
        {
            ++line;
            ++i;
        }
        else if ('/' == c && i + 1 < size && '/' == in_text[i + 1])
        {
            const std::size_t end = in_text.find('\n', i);
            blank(i, end == std::string::npos ? size : end);
            i = end == std::string::npos ? size : end;
        }
        else if ('/' == c && i + 1 < size && '*' == in_text[i + 1])
        {
            std::size_t end = in_text.find("*/", i + 2);
            end = end == std::string::npos ? size : end + 2;
            for (std::size_t k = i; k < end; ++k)
                line += '\n' == in_text[k];
            blank(i, end);
            i = end;
        }
        else if ('"' == c && i > 0 && 'R' == in_text[i - 1])
        {
            const std::size_t open = in_text.find('(', i);
            const std::string close = ")" + in_text.substr(i + 1, open - i - 1) + "\"";
            std::size_t end = in_text.find(close, open);
            end = end == std::string::npos ? size : end;
            out.literals.push_back({in_text.substr(open + 1, end - open - 1), line});
            for (std::size_t k = i; k < end; ++k)
                line += '\n' == in_text[k];
            i = end + close.size();
        }
        else if ('"' == c || ('\'' == c && !(i > 0 && std::isalnum(static_cast<unsigned char>(in_text[i - 1])))))
        {
            std::size_t k = i + 1;
            while (k < size && in_text[k] != c && '\n' != in_text[k])
                k += '\\' == in_text[k] ? 2 : 1;
            if ('"' == c)
                out.literals.push_back({in_text.substr(i + 1, k - i - 1), line});
            i = k + 1;
        }
        else
        {
            ++i;
        }
    }
    return out;
}

/// The layer folders in link order, as src/CMakeLists.txt lists them.
std::vector<std::string> LayerFolders(const fs::path& in_src)
{
    const std::string text = ReadFile(in_src / "CMakeLists.txt");
    std::vector<std::string> folders;
    const std::size_t start = text.find("set(OVRIN_LAYER_FOLDERS");
    if (std::string::npos == start)
        return folders;
    const std::size_t end = text.find(')', start);
    std::istringstream words(text.substr(start + 23, end - start - 23));
    for (std::string word; words >> word;)
        folders.push_back(word);
    return folders;
}

int ComponentOfToken(const std::string& in_token)
{
    static const std::map<std::string, int> components = {{"ODBC_ERROR", Support::ODBC_ERROR},
                                                          {"DSI_ERROR", Support::DSI_ERROR},
                                                          {"SUPPORT_ERROR", Support::SUPPORT_ERROR}};
    const std::string last = in_token.substr(in_token.rfind(':') == std::string::npos ? 0 : in_token.rfind(':') + 1);
    const auto found = components.find(last);
    if (components.end() != found)
        return found->second;
    if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::atoi(last.c_str());
    return -1;
}

/// The number of arguments of the call whose "(" is at in_open (0 for an empty list).
int ArgumentCount(const std::string& in_code, std::size_t in_open)
{
    int depth = 0;
    int commas = 0;
    bool any = false;
    for (std::size_t i = in_open; i < in_code.size(); ++i)
    {
        const char c = in_code[i];
        if ('(' == c || '{' == c || '[' == c)
            ++depth;
        else if (')' == c || '}' == c || ']' == c)
        {
            if (0 == --depth)
                return any ? commas + 1 : 0;
        }
        else if (',' == c && 1 == depth)
            ++commas;
        else if (1 == depth && !std::isspace(static_cast<unsigned char>(c)))
            any = true;
    }
    return -1;
}

/// The keys the sources post: every Msg::<owner>::<key> is a row of that owner, visible to the file's layer, used
/// with its component and parameter count where the call shows them; no key spelled as a literal.
void CheckSources(const fs::path& in_src, const std::vector<DriverFolders>& in_drivers, Faults& io_faults)
{
    const std::vector<std::string> layers = LayerFolders(in_src);
    if (layers.empty())
        io_faults.Add((in_src / "CMakeLists.txt").string(), "no OVRIN_LAYER_FOLDERS list");
    const auto layerIndex = [&](const std::string& in_folder)
    {
        const auto found = std::find(layers.begin(), layers.end(), in_folder);
        return found == layers.end() ? static_cast<int>(layers.size()) : static_cast<int>(found - layers.begin());
    };
    std::map<std::pair<std::string, std::string>, const Row*> byOwnerAndKey;
    std::set<std::string> keys;
    for (const Row& row : DSI::MessageRegistry::ROWS)
    {
        byOwnerAndKey[{row.owner, row.key}] = &row;
        keys.insert(row.key);
        // A driver's rows belong to the driver's folder, above every layer.
        if (layerIndex(row.owner) == static_cast<int>(layers.size()) && !FindDriverPackage(row.componentId))
            io_faults.Add(std::string("registry row ") + row.key,
                          std::string("the owner ") + row.owner + " is not a layer folder");
    }

    const std::regex reference(R"((?:::)?(?:Ovrin::)?Msg::(\w+)::(\w+))");
    const std::regex localizable(R"(QEL_LOCALIZABLE_DIAG(\d)\s*\(\s*([\w:]+)\s*,\s*Msg::(\w+)::(\w+))");
    const std::regex withComponent(R"(([\w:]*_ERROR|\b\d+)\s*,\s*Msg::(\w+)::(\w+))");
    const std::regex keyPosition(R"re(\b(\w+_ERROR)\s*,\s*(?:ovrin_wstring\s*\(\s*)?L?"(\w+)")re");
    // The layers' sources, then each driver's, whose files stand above every layer.
    std::vector<std::pair<fs::path, bool>> roots = {{in_src, false}};
    for (const DriverFolders& driver : in_drivers)
        roots.emplace_back(driver.sources, true);
    std::vector<std::pair<fs::path, bool>> files;
    for (const auto& [root, isDriver] : roots)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        {
            if (entry.is_regular_file())
                files.emplace_back(entry.path(), isDriver);
        }
    }
    for (const auto& [path, isDriver] : files)
    {
        const std::string extension = path.extension().string();
        if (".cpp" != extension && ".h" != extension && ".c" != extension && ".def" != extension)
            continue;
        const std::string relative = isDriver ? path.generic_string() : fs::relative(path, in_src).generic_string();
        if ("Support/MessageRegistry.def" == relative)
            continue;
        const std::string folder =
            relative.find('/') == std::string::npos ? "" : relative.substr(0, relative.find('/'));
        const int fileLayer = folder.empty() || isDriver ? static_cast<int>(layers.size()) : layerIndex(folder);
        const Lexed lexed = Lex(ReadFile(path));
        const auto where = [&](std::size_t in_offset) {
            return relative + ":" +
                   std::to_string(1 + std::count(lexed.code.begin(), lexed.code.begin() + in_offset, '\n'));
        };

        for (std::sregex_iterator it(lexed.code.begin(), lexed.code.end(), reference), end; it != end; ++it)
        {
            const std::string owner = (*it)[1];
            const std::string key = (*it)[2];
            const auto row = byOwnerAndKey.find({owner, key});
            if (byOwnerAndKey.end() == row)
                io_faults.Add(where(it->position()), "unknown key Msg::" + owner + "::" + key);
            else if (layerIndex(owner) > fileLayer)
                io_faults.Add(where(it->position()), "the key Msg::" + owner + "::" + key + " of a higher layer");
            const std::size_t after = it->position() + it->length();
            const std::size_t before = lexed.code.rfind("MakeDiagnostic", it->position());
            if (byOwnerAndKey.end() != row && std::string::npos != before &&
                lexed.code.find_first_not_of(" \t\n(", before + 14) == static_cast<std::size_t>(it->position()))
            {
                const int arguments = ArgumentCount(lexed.code, lexed.code.find('(', before));
                if (arguments - 1 != static_cast<int>(row->second->paramCount))
                {
                    io_faults.Add(where(after), "Msg::" + owner + "::" + key + " posted with " +
                                                    std::to_string(arguments - 1) + " parameters, the registry has " +
                                                    std::to_string(row->second->paramCount));
                }
            }
        }
        for (std::sregex_iterator it(lexed.code.begin(), lexed.code.end(), localizable), end; it != end; ++it)
        {
            const auto row = byOwnerAndKey.find({(*it)[3], (*it)[4]});
            if (byOwnerAndKey.end() != row && std::stoi((*it)[1]) != static_cast<int>(row->second->paramCount))
                io_faults.Add(where(it->position()), std::string("Msg::") + (*it)[3].str() + "::" + (*it)[4].str() +
                                                         " posted with " + (*it)[1].str() + " parameters");
        }
        for (std::sregex_iterator it(lexed.code.begin(), lexed.code.end(), withComponent), end; it != end; ++it)
        {
            const auto row = byOwnerAndKey.find({(*it)[2], (*it)[3]});
            const int component = ComponentOfToken((*it)[1]);
            if (byOwnerAndKey.end() != row && -1 != component && component != row->second->componentId)
                io_faults.Add(where(it->position()), std::string("Msg::") + (*it)[2].str() + "::" + (*it)[3].str() +
                                                         " posted under component " + std::to_string(component));
        }
        for (std::sregex_iterator it(lexed.code.begin(), lexed.code.end(), keyPosition), end; it != end; ++it)
        {
            if (-1 != ComponentOfToken((*it)[1]))
                io_faults.Add(where(it->position()),
                              "the key \"" + (*it)[2].str() + "\" is a literal, not a registry key");
        }
        for (const Lexed::Literal& literal : lexed.literals)
        {
            if (keys.count(literal.text))
                io_faults.Add(relative + ":" + std::to_string(literal.line),
                              "the message key \"" + literal.text + "\" is spelled as a literal");
        }
    }
}

int Check(const fs::path& in_src, const fs::path& in_messages, const std::vector<DriverFolders>& in_drivers)
{
    Faults faults;
    CheckRows(faults);
    CheckThroughManager(in_messages, in_drivers, faults);
    CheckSources(in_src, in_drivers, faults);
    if (faults.Count())
    {
        std::cerr << faults.Count() << " fault(s) in the message registry\n";
        return 1;
    }
    std::cout << DSI::MessageRegistry::ROW_COUNT << " messages checked\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((2 == args.size() || 3 == args.size()) && "generate" == args[0])
        return Generate(args[1], 3 == args.size() ? args[2] : std::string());
    if ((2 == args.size() || 3 == args.size()) && "check-files" == args[0])
        return CheckFiles(args[1], 3 == args.size() ? args[2] : std::string());
    if (args.size() >= 3 && 1 == args.size() % 2 && "check" == args[0])
    {
        std::vector<DriverFolders> drivers;
        for (std::size_t i = 3; i + 1 < args.size(); i += 2)
            drivers.push_back({args[i], fs::absolute(args[i + 1])});
        return Check(args[1], fs::absolute(args[2]), drivers);
    }
    std::cerr
        << "usage: ovrin_messages generate <messages folder> [<driver file>] | check-files <messages folder> "
           "[<driver file>] | check <src folder> <messages folder> [<driver sources> <driver messages folder>]...\n";
    return 2;
}
