// SQLSTATEs the library looks for in the server's errors, and the one it reports without a connection.
#pragma once

constexpr const char* PQ_SQLSTATE_INVALID_PASSWORD = "28P01";   // a refused password: the password-file hint
constexpr const char* PQ_SQLSTATE_UNDEFINED_OBJECT = "42704";   // an old server refusing application_name
constexpr const char* PQ_SQLSTATE_CANNOT_CONNECT_NOW = "57P03"; // a server starting or stopping: next host
constexpr const char* PQ_SQLSTATE_GENERAL_ERROR = "HY000";      // PQsqlState of a null connection
