/* The data-file client: runs the commands of data files through a driver manager and compares what each call
   returned and printed with the file (format: tests/integration/data/README.md).
     odbc_client [-p] <connection string> <data file>...
   -p prints each file back with what the calls gave instead of comparing. The exit code is the number of files with
   a difference (at most 100), or 101 when the client cannot start. */
#include "Client.h"

#include <regex.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Marks an expected output line that is a pattern ("=~ <pattern>" in the file). */
#define PATTERN_MARK '\x01'

struct Entry
{
    int line;
    char* command;      /* the command text without the result */
    char* expected;     /* the result the command must give */
    int pattern;        /* expected is a pattern the result must match ("->~" in the file) */
    struct Text output; /* the expected output lines, each ending in a newline */
};

struct Script
{
    struct Entry* entries;
    int count;
};

static char* trim(char* text)
{
    while (*text == ' ' || *text == '\t')
    {
        ++text;
    }
    size_t n = strlen(text);
    while (n && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n'))
    {
        text[--n] = '\0';
    }
    return text;
}

/* A "[w2] " or "[w4] " prefix keeps a line only when SQLWCHAR has that many bytes. */
static char* applicable(char* line)
{
    if (line[0] == '[' && line[1] == 'w' && (line[2] == '2' || line[2] == '4') && line[3] == ']')
    {
        return line[2] - '0' == WCHAR_SIZE ? trim(line + 4) : NULL;
    }
    return line;
}

static int read_script(const char* path, struct Script* script)
{
    FILE* file = fopen(path, "r");
    if (!file)
    {
        return -1;
    }
    char buffer[65536];
    int number = 0;
    while (fgets(buffer, sizeof(buffer), file))
    {
        ++number;
        char* line = applicable(trim(buffer));
        if (!line || !*line || line[0] == '#')
        {
            continue;
        }
        if (line[0] == '=')
        {
            if (!script->count)
            {
                fprintf(stderr, "%s:%d: output before any command\n", path, number);
                fclose(file);
                return -1;
            }
            int pattern = line[1] == '~';
            char* text = line + 1 + pattern;
            text += *text == ' ';
            struct Text* output = &script->entries[script->count - 1].output;
            if (pattern)
            {
                const char mark = PATTERN_MARK;
                text_append(output, &mark, 1);
            }
            text_append(output, text, strlen(text));
            text_append(output, "\n", 1);
            continue;
        }
        script->entries = realloc(script->entries, sizeof(struct Entry) * (size_t)(script->count + 1));
        struct Entry* entry = &script->entries[script->count++];
        memset(entry, 0, sizeof(*entry));
        entry->line = number;
        char* arrow = strstr(line, " -> ");
        char* pattern_arrow = strstr(line, " ->~ ");
        if (pattern_arrow && (!arrow || pattern_arrow < arrow))
        {
            arrow = pattern_arrow;
            entry->pattern = 1;
        }
        entry->expected = strdup(arrow ? trim(arrow + 4 + entry->pattern) : "SUCCESS");
        if (arrow)
        {
            *arrow = '\0';
        }
        entry->command = strdup(trim(line));
    }
    fclose(file);
    return 0;
}

static void free_script(struct Script* script)
{
    for (int i = 0; i < script->count; ++i)
    {
        free(script->entries[i].command);
        free(script->entries[i].expected);
        free(script->entries[i].output.data);
    }
    free(script->entries);
}

/* The tokens the last tokenize of this thread wrote and their lengths in bytes: a quoted \x00 is a byte of its
   token. */
static __thread const char* s_token_starts[MAX_TOKENS];
static __thread size_t s_token_lengths[MAX_TOKENS];
static __thread int s_token_count;

size_t token_bytes(const char* token)
{
    for (int i = 0; i < s_token_count; ++i)
    {
        if (s_token_starts[i] == token)
        {
            return s_token_lengths[i];
        }
    }
    return strlen(token);
}

/* Splits a command into tokens (blanks separate them; "..." quotes, with \" \\ \n \t \xHH and \u{H...} inside).
   The tokens are written into storage, which must be as long as the command. */
static int tokenize(const char* command, char* storage, char** tokens)
{
    s_token_count = 0;
    int count = 0;
    const char* p = command;
    char* w = storage;
    while (*p)
    {
        while (*p == ' ' || *p == '\t')
        {
            ++p;
        }
        if (!*p || count == MAX_TOKENS)
        {
            break;
        }
        tokens[count++] = w;
        if (*p != '"')
        {
            while (*p && *p != ' ' && *p != '\t')
            {
                *w++ = *p++;
            }
            s_token_starts[count - 1] = tokens[count - 1];
            s_token_lengths[count - 1] = (size_t)(w - tokens[count - 1]);
            s_token_count = count;
            *w++ = '\0';
            continue;
        }
        for (++p; *p && *p != '"'; ++p)
        {
            if (*p != '\\' || !p[1])
            {
                *w++ = *p;
                continue;
            }
            char c = *++p;
            if (c == 'n')
            {
                *w++ = '\n';
            }
            else if (c == 't')
            {
                *w++ = '\t';
            }
            else if (c == 'x' && p[1] && p[2])
            {
                char hex[3] = {p[1], p[2], 0};
                *w++ = (char)strtol(hex, NULL, 16);
                p += 2;
            }
            else if (c == 'u' && p[1] == '{')
            {
                unsigned long code = strtoul(p + 2, (char**)&p, 16);
                SQLWCHAR wide[3] = {0};
                struct Text utf8 = {0};
                if (WCHAR_SIZE == 2 && code > 0xFFFF)
                {
                    wide[0] = (SQLWCHAR)(0xD800 + ((code - 0x10000) >> 10));
                    wide[1] = (SQLWCHAR)(0xDC00 + ((code - 0x10000) & 0x3FF));
                }
                else
                {
                    wide[0] = (SQLWCHAR)code;
                }
                wide_to_utf8(wide, wide[1] ? 2 : 1, &utf8);
                memcpy(w, utf8.data, utf8.length);
                w += utf8.length;
                free(utf8.data);
            }
            else
            {
                *w++ = c;
            }
        }
        if (*p == '"')
        {
            ++p;
        }
        s_token_starts[count - 1] = tokens[count - 1];
        s_token_lengths[count - 1] = (size_t)(w - tokens[count - 1]);
        s_token_count = count;
        *w++ = '\0';
    }
    return count;
}

/* Output lines as a data file holds them; with a title, indented under it. */
static void print_block(const char* title, const char* text)
{
    if (title)
    {
        printf("    %s:\n", title);
    }
    const char* line = text;
    while (line && *line)
    {
        const char* end = strchr(line, '\n');
        size_t n = end ? (size_t)(end - line) : strlen(line);
        int pattern = *line == PATTERN_MARK;
        printf("%s=%s %.*s\n", title ? "      " : "", pattern ? "~" : "", (int)(n - (size_t)pattern), line + pattern);
        line = end ? end + 1 : NULL;
    }
}

/* The command with each ${NAME} replaced by the environment variable NAME; -1 (and the name in out) when one is not
   set. */
static int expand_variables(const char* command, struct Text* out)
{
    for (const char* p = command; *p;)
    {
        const char* start = strstr(p, "${");
        const char* end = start ? strchr(start + 2, '}') : NULL;
        if (!end)
        {
            text_append(out, p, strlen(p));
            break;
        }
        text_append(out, p, (size_t)(start - p));
        char name[256];
        snprintf(name, sizeof(name), "%.*s", (int)(end - start - 2), start + 2);
        const char* value = getenv(name);
        if (!value)
        {
            text_clear(out);
            text_append(out, name, strlen(name));
            return -1;
        }
        text_append(out, value, strlen(value));
        p = end + 1;
    }
    text_append(out, "", 0);
    return 0;
}

/* Whether the text matches the POSIX extended regular expression as a whole. */
static int matches_whole(const char* expression, size_t expression_length, const char* text, size_t text_length)
{
    char* pattern = malloc(expression_length + 5);
    snprintf(pattern, expression_length + 5, "^(%.*s)$", (int)expression_length, expression);
    char* line = strndup(text, text_length);
    regex_t compiled;
    int compiled_ok = regcomp(&compiled, pattern, REG_EXTENDED | REG_NOSUB) == 0;
    int matched = compiled_ok && regexec(&compiled, line, 0, NULL, 0) == 0;
    if (compiled_ok)
    {
        regfree(&compiled);
    }
    free(pattern);
    free(line);
    return matched;
}

/* Whether the command's result is the one expected: equal, or for "->~" matching the pattern as a whole. */
static int result_matches(const struct Entry* entry, const char* got)
{
    return entry->pattern ? matches_whole(entry->expected, strlen(entry->expected), got, strlen(got))
                          : strcmp(got, entry->expected) == 0;
}

/* Whether the output lines are those expected: equal, or matching a pattern line (a POSIX extended regular
   expression over the whole line). */
static int output_matches(const char* wanted, const char* got)
{
    while (*wanted && *got)
    {
        size_t wanted_length = strcspn(wanted, "\n"), got_length = strcspn(got, "\n");
        if (*wanted == PATTERN_MARK)
        {
            if (!matches_whole(wanted + 1, wanted_length - 1, got, got_length))
            {
                return 0;
            }
        }
        else if (wanted_length != got_length || strncmp(wanted, got, got_length) != 0)
        {
            return 0;
        }
        wanted += wanted_length + (wanted[wanted_length] == '\n');
        got += got_length + (got[got_length] == '\n');
    }
    return !*wanted && !*got;
}

/* Runs one file in a session of its own; returns the number of commands that differed. */
static int run_file(const char* path, const char* connection, int print_only)
{
    struct Script script = {0};
    if (read_script(path, &script) != 0)
    {
        printf("%s: cannot be read\n", path);
        return 1;
    }
    struct Session session;
    memset(&session, 0, sizeof(session));
    session.base_connection = connection;
    if (odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &session.env) != SQL_SUCCESS ||
        odbc.SQLSetEnvAttr(session.env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0) != SQL_SUCCESS ||
        odbc.SQLAllocHandle(SQL_HANDLE_DBC, session.env, &session.dbc) != SQL_SUCCESS)
    {
        printf("%s: no environment or connection handle\n", path);
        free_script(&script);
        return 1;
    }
    int failures = 0;
    struct Text out = {0}, result_line = {0}, command = {0};
    for (int i = 0; i < script.count; ++i)
    {
        struct Entry* entry = &script.entries[i];
        text_clear(&command);
        int expanded = expand_variables(entry->command, &command);
        char* storage = malloc(command.length + 1);
        char* tokens[MAX_TOKENS];
        int count = tokenize(command.data, storage, tokens);
        const char* rest = command.data + strcspn(command.data, " \t");
        rest += strspn(rest, " \t");
        struct CommandResult result;
        text_clear(&out);
        text_clear(&result_line);
        if (expanded != 0)
        {
            text_printf(&out, "client error: the environment variable %s is not set", command.data);
            result.failed = 1;
        }
        else if (run_command(&session, count, tokens, rest, &out, &result) != 0)
        {
            text_printf(&result_line, "unknown command");
            result.failed = 1;
        }
        else if (result.line)
        {
            text_append(&result_line, result.line, strlen(result.line));
        }
        else if (!result.failed)
        {
            format_result(result.rc, result.handle_type, result.handle, &result_line);
        }
        const char* got = out.data ? out.data : "";
        const char* wanted = entry->output.data ? entry->output.data : "";
        const char* got_result = result_line.data ? result_line.data : "";
        if (print_only)
        {
            printf("%s -> %s\n", entry->command, result.failed ? got : got_result);
            print_block(NULL, got);
        }
        else if (result.failed || !result_matches(entry, got_result) || !output_matches(wanted, got))
        {
            ++failures;
            printf("%s:%d: %s\n", path, entry->line, entry->command);
            printf("    result: wanted %s%s, got %s\n", entry->pattern ? "~ " : "", entry->expected,
                   result.failed ? got : got_result);
            if (!result.failed && !output_matches(wanted, got))
            {
                print_block("wanted", wanted);
                print_block("got", got);
            }
        }
        if (result.hung)
        {
            /* The thread still runs the call with the session's handles: nothing after it can run, nor can the
               session be closed. */
            printf("%s: ends at line %d, a call that did not return\n", path, entry->line);
            fflush(stdout);
            _exit(1);
        }
        free(storage);
    }
    printf("%s: %d commands, %d differ\n", path, script.count, failures);
    free(out.data);
    free(result_line.data);
    free(command.data);
    session_close(&session);
    free_script(&script);
    return failures;
}

int main(int argc, char** argv)
{
    int print_only = argc > 1 && strcmp(argv[1], "-p") == 0;
    if (argc < 3 + print_only)
    {
        fprintf(stderr, "usage: %s [-p] <connection string> <data file>...\n", argv[0]);
        return 101;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (client_load_api() != 0)
    {
        return 101;
    }
    printf("driver manager: %s, SQLWCHAR of %d bytes\n", client_manager_name(), WCHAR_SIZE);
    int failed_files = 0;
    for (int i = 2 + print_only; i < argc; ++i)
    {
        failed_files += run_file(argv[i], argv[1 + print_only], print_only) ? 1 : 0;
    }
    return failed_files > 100 ? 100 : failed_files;
}
