// Fuzz target: any bytes through the connection-option parsers. The input is read as a connection text (keyword/
// value or URI), as the dbname of a keyword/value array, as a service file and as a password file. What the
// connection text sets must come back unchanged when written as a keyword/value text, as URI query parameters and,
// for values a service file can hold, as a service file; a password written to a password file must come back.
#include "libpq/pq_option_files.h"
#include "libpq/pq_options.h"
#include "libpq/pq_secret.h"

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

namespace
{
using Settings = std::map<std::string, std::string>;

constexpr const char* SERVICE_NAME = "fuzz";
constexpr size_t LONGEST_SERVICE_LINE = 1000; // lines of 1023 bytes and more are refused by the reader

struct Files
{
    std::string dir;
    std::string service;
    std::string passwords;
};

void removeFiles();

Files* makeFiles()
{
    auto* made = new Files; // never freed: the exit handler below still needs the names
    char tmpl[] = "/tmp/ovrin-fuzz-conninfo-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        abort();
    made->dir = tmpl;
    made->service = made->dir + "/pg_service.conf";
    made->passwords = made->dir + "/pgpass";
    setenv("PGSERVICEFILE", made->service.c_str(), 1);
    setenv("PGSYSCONFDIR", made->dir.c_str(), 1); // no system service file in the way
    atexit(removeFiles);
    return made;
}

// A private folder for the two files, named to the parsers through the environment; removed at exit.
const Files& files()
{
    static const Files* f = makeFiles();
    return *f;
}

void removeFiles()
{
    unlink(files().service.c_str());
    unlink(files().passwords.c_str());
    rmdir(files().dir.c_str());
}

void writeFile(const std::string& path, const std::string& contents)
{
    FILE* f = fopen(path.c_str(), "w");
    if (f == nullptr)
        abort();
    if (fwrite(contents.data(), 1, contents.size(), f) != contents.size())
        abort();
    fclose(f);
    chmod(path.c_str(), 0600);
}

[[noreturn]] void fail(const char* what, const std::string& text)
{
    fprintf(stderr, "%s: %s\n", what, text.c_str());
    abort();
}

Settings settingsOf(const PQconninfoOption* options)
{
    Settings out;
    for (const PQconninfoOption* o = options; o != nullptr && o->keyword != nullptr; o++)
    {
        if (o->val != nullptr)
            out[o->keyword] = o->val;
    }
    return out;
}

// Parses a connection text without defaults; false when the parser refused it.
bool parseText(const std::string& text, Settings* settings)
{
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoOption* options = parse_connection_string(text.c_str(), &err, false);
    bool ok = options != nullptr;
    if (ok)
        *settings = settingsOf(options);
    else if (err.len == 0)
        fail("refused without a reason", text);
    PQconninfoFree(options);
    termPQExpBuffer(&err);
    return ok;
}

std::string asKeywordValueText(const Settings& settings)
{
    std::string text;
    for (const auto& [keyword, value] : settings)
    {
        text += keyword + "='";
        for (char c : value)
        {
            if (c == '\\' || c == '\'')
                text += '\\';
            text += c;
        }
        text += "' ";
    }
    return text;
}

std::string asUriQuery(const Settings& settings)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string uri = "postgresql://?";
    for (const auto& [keyword, value] : settings)
    {
        if (uri.back() != '?')
            uri += '&';
        uri += keyword + "=";
        for (unsigned char c : value)
        {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri;
}

// A service file value is the rest of its line with trailing white space removed.
bool serviceFileCanHold(const std::string& keyword, const std::string& value)
{
    if (keyword == "service" || keyword.size() + value.size() > LONGEST_SERVICE_LINE)
        return false;
    if (value.find_first_of("\r\n") != std::string::npos)
        return false;
    return value.empty() || !isspace(static_cast<unsigned char>(value.back()));
}

void checkServiceFileRoundTrip(const Settings& settings)
{
    std::string file = std::string("[") + SERVICE_NAME + "]\n";
    Settings expected;
    for (const auto& [keyword, value] : settings)
    {
        if (!serviceFileCanHold(keyword, value))
            continue;
        file += keyword + "=" + value + "\n";
        expected[keyword] = value;
    }
    writeFile(files().service, file);
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoOption* options = conninfo_init(&err);
    if (parseServiceInfo(SERVICE_NAME, options, &err) != 0)
        fail("service file refused", file + err.data);
    if (settingsOf(options) != expected)
        fail("service file did not read back", file);
    PQconninfoFree(options);
    termPQExpBuffer(&err);
}

void checkConnectionText(const std::string& text)
{
    Settings settings;
    if (!parseText(text, &settings))
        return;
    Settings again;
    std::string written = asKeywordValueText(settings);
    if (!parseText(written, &again) || again != settings)
        fail("keyword/value text did not read back", written);
    written = asUriQuery(settings);
    if (!parseText(written, &again) || again != settings)
        fail("URI did not read back", written);
    checkServiceFileRoundTrip(settings);
}

// The text as the dbname of a keyword/value array whose other entries it may override.
void parseAsDbname(const std::string& text)
{
    const char* keywords[] = {"host", "dbname", "user", nullptr};
    const char* values[] = {"h", text.c_str(), "u", nullptr};
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoFree(conninfo_array_parse(keywords, values, &err, false, 1));
    termPQExpBuffer(&err);
}

void parseAsServiceFile(const std::string& bytes)
{
    writeFile(files().service, bytes);
    PQconninfoOption* options = conninfo_init(nullptr);
    PQExpBufferData err;
    initPQExpBuffer(&err);
    (void)parseServiceInfo(SERVICE_NAME, options, &err);
    termPQExpBuffer(&err);
    PQconninfoFree(options);
}

void parseAsPasswordFile(const std::string& bytes)
{
    writeFile(files().passwords, bytes);
    pq_free_secret(passwordFromFile("h", "5432", "d", "u", files().passwords.c_str(), nullptr));

    // The bytes as a password (a line holds no line break): escaped into a matching line, they come back.
    std::string password = bytes.substr(0, bytes.find_first_of(std::string("\r\n\0", 3)));
    std::string line = "h:5432:d:u:";
    for (char c : password)
    {
        if (c == '\\' || c == ':')
            line += '\\';
        line += c;
    }
    writeFile(files().passwords, "other:*:*:*:x\n" + line + ":ignored\n");
    char* found = passwordFromFile("h", "5432", "d", "u", files().passwords.c_str(), nullptr);
    if (found == nullptr || password != found)
        fail("password file did not read back", line);
    pq_free_secret(found);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text = bytes.substr(0, bytes.find('\0')); // the parsers take C strings
    checkConnectionText(text);
    parseAsDbname(text);
    parseAsServiceFile(bytes);
    parseAsPasswordFile(bytes);
    return 0;
}
