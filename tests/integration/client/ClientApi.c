/* The ODBC function table: filled by the linker from unixODBC, or with dlsym from iODBC's library opened at run time
   (the build defines CLIENT_DLOPEN_LIBRARY and SQL_WCHART_CONVERT, so SQLWCHAR is wchar_t as iODBC's is). */
#include "Client.h"

#include <stdio.h>

#ifdef CLIENT_DLOPEN_LIBRARY
#include <dlfcn.h>
#endif

struct ClientApi odbc;

const char* client_manager_name(void)
{
#ifdef CLIENT_DLOPEN_LIBRARY
    return CLIENT_DLOPEN_LIBRARY;
#else
    return "libodbc (linked)";
#endif
}

int client_load_api(void)
{
#ifdef CLIENT_DLOPEN_LIBRARY
    void* library = dlopen(CLIENT_DLOPEN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "cannot open %s: %s\n", CLIENT_DLOPEN_LIBRARY, dlerror());
        return -1;
    }
#define CLIENT_FUNCTION(NAME)                                                                                          \
    odbc.NAME = (__typeof__(odbc.NAME))dlsym(library, #NAME);                                                          \
    if (!odbc.NAME)                                                                                                    \
    {                                                                                                                  \
        fprintf(stderr, "%s has no %s\n", CLIENT_DLOPEN_LIBRARY, #NAME);                                               \
        return -1;                                                                                                     \
    }
#include "ClientApi.def"
#undef CLIENT_FUNCTION
#else
#define CLIENT_FUNCTION(NAME) odbc.NAME = NAME;
#include "ClientApi.def"
#undef CLIENT_FUNCTION
#endif
    return 0;
}
