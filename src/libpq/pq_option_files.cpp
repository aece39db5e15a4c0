// The service file, the password file, and the operating-system account (user name, home directory).
#include "libpq/pq_option_files.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_result.h"
#include "libpq/pq_secret.h"

#include <ctype.h>
#include <errno.h>
#include <pthread.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* SYSCONFDIR = "/etc"; // where pg_service.conf is looked for when PGSYSCONFDIR is not set
constexpr size_t SECRET_FILE_IOBUF = 4096; // the stream buffer the password and service files are read through

pthread_mutex_t g_singlethreadlock = PTHREAD_MUTEX_INITIALIZER;

// Reads the wanted service's section of one file. 0 success, other values failure (text appended).
int parseServiceFile(const char* serviceFile, const char* service, PQconninfoOption* options, PQExpBuffer errorMessage,
                     bool* group_found)
{
    FILE* f = fopen(serviceFile, "r");
    if (f == nullptr)
    {
        if (errorMessage != nullptr)
            appendPQExpBufferStr(errorMessage, "service file not found\n");
        return 1;
    }
    // A service may hold a password: the file is read through storage of our own, wiped when it is closed.
    char* iobuf = static_cast<char*>(malloc(SECRET_FILE_IOBUF));
    if (iobuf != nullptr)
        setvbuf(f, iobuf, _IOFBF, SECRET_FILE_IOBUF);
    int result = 0;
    int linenr = 0;
    char buf[1024];
    size_t servicelen = strlen(service);
    while (fgets(buf, sizeof(buf), f) != nullptr)
    {
        linenr++;
        if (strlen(buf) >= sizeof(buf) - 1)
        {
            if (errorMessage != nullptr)
                appendPQExpBuffer(errorMessage, "line %d too long in service file\n", linenr);
            result = 2;
            break;
        }
        size_t len = strlen(buf);
        while (len > 0 && isspace(static_cast<unsigned char>(buf[len - 1])))
            buf[--len] = '\0';
        char* line = buf;
        while (*line != '\0' && isspace(static_cast<unsigned char>(*line)))
            line++;
        if (*line == '\0' || *line == '#')
            continue;
        if (*line == '[')
        {
            if (*group_found)
                break; // the wanted section has ended
            *group_found = strncmp(line + 1, service, servicelen) == 0 && line[servicelen + 1] == ']';
            continue;
        }
        if (!*group_found)
            continue;
        char* key = line;
        char* val = strchr(line, '=');
        if (val == nullptr)
        {
            if (errorMessage != nullptr)
                appendPQExpBuffer(errorMessage, "syntax error in service file, line %d\n", linenr);
            result = 3;
            break;
        }
        *val++ = '\0';
        if (strcmp(key, "service") == 0)
        {
            if (errorMessage != nullptr)
                appendPQExpBuffer(errorMessage,
                                  "nested service specifications not supported in service file, line %d\n", linenr);
            result = 3;
            break;
        }
        bool found_keyword = false;
        for (int i = 0; options[i].keyword != nullptr; i++)
        {
            if (strcmp(options[i].keyword, key) == 0)
            {
                if (options[i].val == nullptr)
                {
                    options[i].val = strdup(val);
                    if (options[i].val == nullptr)
                    {
                        if (errorMessage != nullptr)
                            appendPQExpBufferStr(errorMessage, "out of memory\n");
                        result = 3;
                    }
                }
                found_keyword = true;
                break;
            }
        }
        if (3 == result)
            break;
        if (!found_keyword)
        {
            if (errorMessage != nullptr)
                appendPQExpBuffer(errorMessage, "syntax error in service file \"%s\", line %d\n", serviceFile, linenr);
            result = 3;
            break;
        }
    }
    explicit_bzero(buf, sizeof(buf));
    fclose(f);
    pqFreeSecret(iobuf, SECRET_FILE_IOBUF);
    return result;
}

// The next field of a password-file line when it matches the token (or is "*"); null otherwise.
char* pwdfMatchesString(char* buf, const char* token)
{
    if (buf == nullptr || token == nullptr)
        return nullptr;
    if (buf[0] == '*' && buf[1] == ':')
        return buf + 2;
    char* tbuf = buf;
    const char* ttok = token;
    bool bslash = false;
    while (*tbuf != '\0')
    {
        if (*tbuf == '\\' && !bslash)
        {
            tbuf++;
            bslash = true;
            continue;
        }
        if (*tbuf == ':' && *ttok == '\0' && !bslash)
            return tbuf + 1;
        bslash = false;
        if (*ttok == '\0')
            return nullptr;
        if (*tbuf == *ttok)
        {
            tbuf++;
            ttok++;
        }
        else
            return nullptr;
    }
    return nullptr;
}

// A line of the password file, held in storage that is wiped whenever it is given up.
struct SecretLine
{
    char* data = nullptr;
    size_t len = 0;
    size_t cap = 0;
};

bool appendToLine(SecretLine& line, const char* text, size_t n)
{
    if (line.len + n + 1 > line.cap)
    {
        size_t cap = line.cap == 0 ? 256 : line.cap;
        while (cap < line.len + n + 1)
            cap *= 2;
        // Grown by hand rather than by realloc, which would free the old storage unwiped.
        char* grown = static_cast<char*>(malloc(cap));
        if (grown == nullptr)
            return false;
        if (line.len > 0)
            memcpy(grown, line.data, line.len);
        pqFreeSecret(line.data, line.cap);
        line.data = grown;
        line.cap = cap;
    }
    memcpy(line.data + line.len, text, n);
    line.len += n;
    line.data[line.len] = '\0';
    return true;
}

// Reads one line of any length; false at the end of the file or when memory runs out.
bool readLine(FILE* fp, SecretLine& line)
{
    line.len = 0;
    char chunk[128];
    bool any = false;
    while (fgets(chunk, sizeof(chunk), fp) != nullptr)
    {
        any = appendToLine(line, chunk, strlen(chunk));
        if (!any || (line.len > 0 && line.data[line.len - 1] == '\n'))
            break;
    }
    explicit_bzero(chunk, sizeof(chunk));
    return any;
}

} // namespace

void default_threadlock(int acquire)
{
    if (acquire)
    {
        if (pthread_mutex_lock(&g_singlethreadlock) != 0)
        {
            fprintf(stderr, "failed to lock mutex\n");
            abort();
        }
    }
    else
    {
        if (pthread_mutex_unlock(&g_singlethreadlock) != 0)
        {
            fprintf(stderr, "failed to unlock mutex\n");
            abort();
        }
    }
}

int parseServiceInfo(const char* service, PQconninfoOption* options, PQExpBuffer errorMessage)
{
    if (service == nullptr)
        service = getenv("PGSERVICE");
    if (service == nullptr)
        return 0;

    char serviceFile[PQ_MAXPGPATH];
    bool group_found = false;
    struct stat stat_buf;
    const char* env = getenv("PGSERVICEFILE");
    bool haveFirst = true;
    if (env != nullptr)
        pg_snprintf(serviceFile, sizeof(serviceFile), "%s", env);
    else
    {
        char homedir[PQ_MAXPGPATH];
        if (!pqGetHomeDirectory(homedir, sizeof(homedir)))
            haveFirst = false;
        else
            pg_snprintf(serviceFile, sizeof(serviceFile), "%s/%s", homedir, ".pg_service.conf");
    }
    if (haveFirst && stat(serviceFile, &stat_buf) == 0)
    {
        int status = parseServiceFile(serviceFile, service, options, errorMessage, &group_found);
        if (group_found || status != 0)
            return status;
    }

    const char* sysconf = getenv("PGSYSCONFDIR");
    pg_snprintf(serviceFile, sizeof(serviceFile), "%s/pg_service.conf", sysconf != nullptr ? sysconf : SYSCONFDIR);
    if (stat(serviceFile, &stat_buf) == 0)
    {
        int status = parseServiceFile(serviceFile, service, options, errorMessage, &group_found);
        if (status != 0)
            return status;
    }
    if (!group_found)
    {
        if (errorMessage != nullptr)
            appendPQExpBuffer(errorMessage, "definition of service \"%s\" not found\n", service);
        return 3;
    }
    return 0;
}

char* passwordFromFile(const char* hostname, const char* port, const char* dbname, const char* username,
                       const char* pgpassfile, const PGNoticeHooks* hooks)
{
    if (dbname == nullptr || dbname[0] == '\0' || username == nullptr || username[0] == '\0' || pgpassfile == nullptr)
        return nullptr;
    if (hostname == nullptr || hostname[0] == '\0' || strcmp(hostname, DEFAULT_PGSOCKET_DIR) == 0)
        hostname = "localhost";
    if (port == nullptr || port[0] == '\0')
        port = DEF_PGPORT_STR;

    struct stat stat_buf;
    if (stat(pgpassfile, &stat_buf) != 0)
        return nullptr;
    if (!S_ISREG(stat_buf.st_mode))
    {
        pqInternalNotice(hooks, "WARNING: password file is not a plain file");
        return nullptr;
    }
    if ((stat_buf.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    {
        pqInternalNotice(hooks,
                         "WARNING: password file has group or world access; permissions should be u=rw (0600) or less");
        return nullptr;
    }
    FILE* fp = fopen(pgpassfile, "r");
    if (fp == nullptr)
        return nullptr;
    // The file is read through storage of our own, so that its bytes can be wiped when it is closed.
    char* iobuf = static_cast<char*>(malloc(SECRET_FILE_IOBUF));
    if (iobuf != nullptr)
        setvbuf(fp, iobuf, _IOFBF, SECRET_FILE_IOBUF);

    char* result = nullptr;
    SecretLine line;
    while (readLine(fp, line))
    {
        while (line.len > 0 && (line.data[line.len - 1] == '\n' || line.data[line.len - 1] == '\r'))
            line.data[--line.len] = '\0';
        if (line.len == 0 || line.data[0] == '#')
            continue;
        char* t = line.data;
        if ((t = pwdfMatchesString(t, hostname)) == nullptr || (t = pwdfMatchesString(t, port)) == nullptr ||
            (t = pwdfMatchesString(t, dbname)) == nullptr || (t = pwdfMatchesString(t, username)) == nullptr)
            continue;
        // The password runs to the first unescaped ":", escapes removed (in place); the copy is just its size.
        char* p1 = t;
        char* p2 = t;
        while (*p1 != '\0' && *p1 != ':')
        {
            if (*p1 == '\\' && p1[1] != '\0')
                ++p1;
            *p2++ = *p1++;
        }
        *p2 = '\0';
        result = strdup(t);
        break;
    }
    pqFreeSecret(line.data, line.cap);
    fclose(fp);
    pqFreeSecret(iobuf, SECRET_FILE_IOBUF);
    return result;
}

bool pqGetHomeDirectory(char* buf, int bufsize)
{
    char pwdbuf[1024];
    struct passwd pwdstr;
    struct passwd* pwd = nullptr;
    (void)pqGetpwuid(geteuid(), &pwdstr, pwdbuf, sizeof(pwdbuf), &pwd);
    if (pwd == nullptr)
        return false;
    pg_snprintf(buf, static_cast<size_t>(bufsize), "%s", pwd->pw_dir);
    return true;
}

char* pg_fe_getauthname(PQExpBuffer errorMessage)
{
    char* result = nullptr;
    uid_t user_id = geteuid();
    char pwdbuf[1024];
    struct passwd pwdstr;
    struct passwd* pw = nullptr;

    default_threadlock(1);
    int pwerr = pqGetpwuid(user_id, &pwdstr, pwdbuf, sizeof(pwdbuf), &pw);
    if (pw != nullptr)
    {
        result = strdup(pw->pw_name);
        if (result == nullptr && errorMessage != nullptr)
            appendPQExpBufferStr(errorMessage, "out of memory\n");
    }
    else if (errorMessage != nullptr)
    {
        if (pwerr != 0)
        {
            char sebuf[256];
            appendPQExpBuffer(errorMessage, "could not look up local user ID %d: %s\n", static_cast<int>(user_id),
                              pg_strerror_r(pwerr, sebuf, sizeof(sebuf)));
        }
        else
            appendPQExpBuffer(errorMessage, "local user with ID %d does not exist\n", static_cast<int>(user_id));
    }
    default_threadlock(0);
    return result;
}
