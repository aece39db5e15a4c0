/* The ODBC function table: filled by the linker from unixODBC, with dlsym from iODBC's library opened at run time (the
   build defines CLIENT_DLOPEN_LIBRARY and SQL_WCHART_CONVERT, so SQLWCHAR is wchar_t as iODBC's is), or with dlsym
   from a driver library named at run time by the environment variable CLIENT_DLOPEN_VARIABLE names: the driver's own
   functions, called with no driver manager between (SQLWCHAR as unixODBC's, the driver's default without one). */
#include "Client.h"

#include <stdio.h>
#include <stdlib.h>

#if defined(CLIENT_DLOPEN_LIBRARY) || defined(CLIENT_DLOPEN_VARIABLE)
#include <dlfcn.h>
#endif

struct ClientApi odbc;

const char* client_manager_name(void)
{
#if defined(CLIENT_DLOPEN_VARIABLE)
    return "none (the driver library itself)";
#elif defined(CLIENT_DLOPEN_LIBRARY)
    return CLIENT_DLOPEN_LIBRARY;
#else
    return "libodbc (linked)";
#endif
}

int client_load_api(void)
{
#if defined(CLIENT_DLOPEN_LIBRARY) || defined(CLIENT_DLOPEN_VARIABLE)
#if defined(CLIENT_DLOPEN_LIBRARY)
    const char* name = CLIENT_DLOPEN_LIBRARY;
#else
    const char* name = getenv(CLIENT_DLOPEN_VARIABLE);
#endif
    if (!name || !*name)
    {
        fprintf(stderr, "no library to open: the environment names none\n");
        return -1;
    }
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "cannot open %s: %s\n", name, dlerror());
        return -1;
    }
#define CLIENT_FUNCTION(NAME)                                                                                          \
    odbc.NAME = (__typeof__(odbc.NAME))dlsym(library, #NAME);                                                          \
    if (!odbc.NAME)                                                                                                    \
    {                                                                                                                  \
        fprintf(stderr, "%s has no %s\n", name, #NAME);                                                                \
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
