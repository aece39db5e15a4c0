// The service file, the password file, and the operating-system account (user name, home directory).
#pragma once

#include "libpq/pq_expbuffer.h"
#include "libpq/pq_fe.h"

struct PGNoticeHooks;

// Fills the unset options from the service's section of the service files; 0, or another value with the reason
// appended (when errorMessage is not null).
int parseServiceInfo(const char* service, PQconninfoOption* options, PQExpBuffer errorMessage);
// The password of the first matching line of the password file (a heap secret), or null; a file that is no plain
// file or that others may read is skipped with a notice through the hooks.
char* passwordFromFile(const char* hostname, const char* port, const char* dbname, const char* username,
                       const char* pgpassfile, const PGNoticeHooks* hooks);
bool pqGetHomeDirectory(char* buf, int bufsize);
// The effective user's name (heap), or null with the reason appended (when errorMessage is not null).
char* pg_fe_getauthname(PQExpBuffer errorMessage);
void default_threadlock(int acquire);
