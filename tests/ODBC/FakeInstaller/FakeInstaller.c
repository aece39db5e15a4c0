/* A stand-in for a driver manager's installer library: SQLGetPrivateProfileString over sections the test fills in,
   with the ways real libraries treat buffers that are too small, and call counters. */
#include <stdlib.h>
#include <string.h>

#define FAKE_MAX_ENTRIES 4096

struct FakeEntry
{
    char* section;
    char* key;
    char* value;
};

static struct FakeEntry g_entries[FAKE_MAX_ENTRIES];
static int g_entryCount = 0;
static int g_mode = 0;           /* 0 cut and terminate, 1 shorten key lists to whole keys, 2 unterminated values */
static int g_failKeys = 0;       /* the key-list call answers -1 */
static int g_failValues = 0;     /* value calls answer -1 */
static int g_clearCalls = 0;     /* calls of __clear_ini_cache */
static int g_keyListCalls = 0;   /* key-list calls */
static int g_lastSize = 0;       /* the buffer size of the last call */
static char g_lastFile[64] = ""; /* the file-name argument of the last call */

void fake_inst_reset(void)
{
    for (int i = 0; i < g_entryCount; ++i)
    {
        free(g_entries[i].section);
        free(g_entries[i].key);
        free(g_entries[i].value);
    }
    g_entryCount = 0;
    g_mode = 0;
    g_failKeys = 0;
    g_failValues = 0;
    g_clearCalls = 0;
    g_keyListCalls = 0;
    g_lastSize = 0;
    g_lastFile[0] = 0;
}

void fake_inst_add(const char* section, const char* key, const char* value)
{
    if (g_entryCount >= FAKE_MAX_ENTRIES)
        return;
    g_entries[g_entryCount].section = strdup(section);
    g_entries[g_entryCount].key = strdup(key);
    g_entries[g_entryCount].value = strdup(value);
    ++g_entryCount;
}

void fake_inst_set_mode(int mode)
{
    g_mode = mode;
}
void fake_inst_fail(int keys, int values)
{
    g_failKeys = keys;
    g_failValues = values;
}
int fake_inst_clear_calls(void)
{
    return g_clearCalls;
}
int fake_inst_key_list_calls(void)
{
    return g_keyListCalls;
}
int fake_inst_last_size(void)
{
    return g_lastSize;
}
const char* fake_inst_last_file(void)
{
    return g_lastFile;
}

void __clear_ini_cache(void)
{
    ++g_clearCalls;
}

/* Copies text of the given length into the buffer: at most size - 1 bytes and a terminator; the count copied. */
static int CopyCut(const char* text, int length, char* buffer, int size)
{
    int copied = length < size - 1 ? length : size - 1;
    if (copied < 0)
        copied = 0;
    memcpy(buffer, text, (size_t)copied);
    if (size > 0)
        buffer[copied] = 0;
    return copied;
}

int SQLGetPrivateProfileString(const char* section, const char* entry, const char* defaultText, char* buffer, int size,
                               const char* fileName)
{
    g_lastSize = size;
    strncpy(g_lastFile, fileName ? fileName : "", sizeof(g_lastFile) - 1);
    if (!entry)
    {
        ++g_keyListCalls;
        if (g_failKeys)
            return -1;
        /* The keys of the section, each ended by a NUL. */
        size_t total = 0;
        for (int i = 0; i < g_entryCount; ++i)
        {
            if (0 == strcmp(g_entries[i].section, section))
                total += strlen(g_entries[i].key) + 1;
        }
        char* list = calloc(total + 1, 1);
        size_t at = 0;
        for (int i = 0; i < g_entryCount; ++i)
        {
            if (0 == strcmp(g_entries[i].section, section))
            {
                const size_t keyLength = strlen(g_entries[i].key);
                if (1 == g_mode && at + keyLength + 2 > (size_t)size)
                    break; /* shortened to whole keys, still well formed */
                memcpy(list + at, g_entries[i].key, keyLength + 1);
                at += keyLength + 1;
            }
        }
        int result = CopyCut(list, (int)at, buffer, size);
        if (result + 1 < size)
            buffer[result + 1] = 0;
        free(list);
        return result;
    }
    if (g_failValues)
        return -1;
    for (int i = g_entryCount - 1; i >= 0; --i)
    {
        if (0 == strcmp(g_entries[i].section, section) && 0 == strcmp(g_entries[i].key, entry))
        {
            const int length = (int)strlen(g_entries[i].value);
            if (2 == g_mode && length >= size)
            {
                /* Fills the whole buffer without a terminator and reports the full length. */
                memcpy(buffer, g_entries[i].value, (size_t)size);
                return length;
            }
            return CopyCut(g_entries[i].value, length, buffer, size);
        }
    }
    return CopyCut(defaultText, (int)strlen(defaultText), buffer, size);
}
