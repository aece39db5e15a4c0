// The diagnostic-state table and the support error table, each checked whole against its documented listing
// (independent copies of the rows), and the SQLState value type.
#include "Support/DiagState.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/SQLState.h"

#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Ovrin::Support;

namespace
{
// value | name | SQLSTATE, as documented.
const char* const DOCUMENTED_STATES = R"(
| 0 | `DIAG_GENERAL_WARNING` | "01000" |
| 1 | `DIAG_CURSOR_OPER_CONFLICT` | "01001" |
| 2 | `DIAG_DISCONNECT_ERR` | "01002" |
| 3 | `DIAG_NULL_VAL_ELIM_IN_SET_FUNC` | "01003" |
| 4 | `DIAG_STR_RIGHT_TRUNC_WARNING` | "01004" |
| 5 | `DIAG_PRIVILEGE_NOT_REVOKED` | "01006" |
| 6 | `DIAG_PRIVILEGE_NOT_GRANTED` | "01007" |
| 7 | `DIAG_INVALID_CONN_STR_ATTR` | "01S00" |
| 8 | `DIAG_ERR_IN_ROW` | "01S01" |
| 9 | `DIAG_OPT_VAL_CHANGED` | "01S02" |
| 10 | `DIAG_CANCEL_TREATED_AS_CLOSE` | "01S05" |
| 11 | `DIAG_FETCH_BEFORE_FIRST_ROWSET_RETURNED` | "01S06" |
| 12 | `DIAG_FRACTIONAL_TRUNC` | "01S07" |
| 13 | `DIAG_ERR_SAVING_FILE_DSN` | "01S08" |
| 14 | `DIAG_INVALID_KEYWORD` | "01S09" |
| 15 | `DIAG_WRONG_NUM_PARAMS` | "07001" |
| 16 | `DIAG_WRONG_COUNT_FIELD` | "07002" |
| 17 | `DIAG_PREPD_STMT_NOT_CURSOR_SPEC` | "07005" |
| 18 | `DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION` | "07006" |
| 19 | `DIAG_INVALID_DSCPTR_INDEX` | "07009" |
| 20 | `DIAG_INVALID_DFLT_PARAM` | "07S01" |
| 21 | `DIAG_CLIENT_CANT_CONNECT` | "08001" |
| 22 | `DIAG_CONN_NAME_IN_USE` | "08002" |
| 23 | `DIAG_CONN_DOES_NOT_EXIST` | "08003" |
| 24 | `DIAG_SERVER_REJECTED_CONN` | "08004" |
| 25 | `DIAG_CONN_FAILURE_IN_TRANSACTION` | "08007" |
| 26 | `DIAG_COMM_LINK_FAILURE` | "08S01" |
| 27 | `DIAG_CARDINALITY_VIOLATION_MORE_THAN_ONE_ROW` | "21000" |
| 28 | `DIAG_INSERT_VAL_LIST_COL_LIST_MISMATCH` | "21S01" |
| 29 | `DIAG_DEGREE_DERIVED_TABLE_COL_LIST_MISMATCH` | "21S02" |
| 30 | `DIAG_STR_RIGHT_TRUNC_ERR` | "22001" |
| 31 | `DIAG_INDICATOR_VAR_NOT_SUPPLIED` | "22002" |
| 32 | `DIAG_NUM_VAL_OUT_OF_RANGE` | "22003" |
| 33 | `DIAG_INVALID_DATETIME_FMAT` | "22007" |
| 34 | `DIAG_DATETIME_OVERFLOW` | "22008" |
| 35 | `DIAG_DIV_BY_ZERO` | "22012" |
| 36 | `DIAG_INTERVAL_OVERFLOW` | "22015" |
| 37 | `DIAG_INVALID_CHAR_VAL_FOR_CAST` | "22018" |
| 38 | `DIAG_INVALID_ESC_CHAR` | "22019" |
| 39 | `DIAG_INVALID_ESC_SQNCE` | "22025" |
| 40 | `DIAG_STR_LEN_MISMATCH` | "22026" |
| 41 | `DIAG_INTEG_CONSTRAINT_VIOLATION` | "23000" |
| 42 | `DIAG_INVALID_CURSOR_STATE` | "24000" |
| 43 | `DIAG_INVALID_TRANSACTION_STATE` | "25000" |
| 44 | `DIAG_TRANSACTION_STATE_UNKNOWN` | "25S01" |
| 45 | `DIAG_TRANSACTION_STILL_ACTIVE` | "25S02" |
| 46 | `DIAG_TRANSACTION_ROLLED_BACK` | "25S03" |
| 47 | `DIAG_INVALID_AUTH_SPEC` | "28000" |
| 48 | `DIAG_INVALID_CURSOR_NAME` | "34000" |
| 49 | `DIAG_DUPLICATE_CURSOR_NAME` | "3C000" |
| 50 | `DIAG_INVALID_CATALOG_NAME` | "3D000" |
| 51 | `DIAG_INVALID_SCHEMA_NAME` | "3F000" |
| 52 | `DIAG_TRANSACTION_SERIALIZATION_FAILURE` | "40001" |
| 53 | `DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION` | "40002" |
| 54 | `DIAG_STMT_COMPLETION_UNKNOWN` | "40003" |
| 55 | `DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION` | "42000" |
| 56 | `DIAG_BASE_TABLE_OR_VIEW_EXISTS` | "42S01" |
| 57 | `DIAG_BASE_TABLE_OR_VIEW_MISSING` | "42S02" |
| 58 | `DIAG_INDEX_EXISTS` | "42S11" |
| 59 | `DIAG_INDEX_MISSING` | "42S12" |
| 60 | `DIAG_COLUMN_EXISTS` | "42S21" |
| 61 | `DIAG_COLUMN_MISSING` | "42S22" |
| 62 | `DIAG_WITH_CHECK_OPTION_VIOLATION` | "44000" |
| 63 | `DIAG_GENERAL_ERROR` | "HY000" |
| 64 | `DIAG_MEM_ALLOC_ERR` | "HY001" |
| 65 | `DIAG_INVALID_APP_BUFFER_TYPE` | "HY003" |
| 66 | `DIAG_INVALID_SQL_DATA_TYPE` | "HY004" |
| 67 | `DIAG_STMT_NOT_PREPARED` | "HY007" |
| 68 | `DIAG_OPER_CANCELED` | "HY008" |
| 69 | `DIAG_INVALID_NULL_PTR` | "HY009" |
| 70 | `DIAG_FUNC_SQNCE_ERR` | "HY010" |
| 71 | `DIAG_ATTR_CANT_BE_SET` | "HY011" |
| 72 | `DIAG_INVALID_TRANSACTION_OPCODE` | "HY012" |
| 73 | `DIAG_MEM_MGMT_ERR` | "HY013" |
| 74 | `DIAG_TOO_MANY_HANDLES` | "HY014" |
| 75 | `DIAG_NO_CURSOR_NAME` | "HY015" |
| 76 | `DIAG_CANT_MODIFY_ROW_DSCPTR` | "HY016" |
| 77 | `DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE` | "HY017" |
| 78 | `DIAG_SERVER_DECLINED_CANCEL` | "HY018" |
| 79 | `DIAG_NON_CHAR_NON_BINARY_SENT_IN_PIECES` | "HY019" |
| 80 | `DIAG_NULL_CONCAT` | "HY020" |
| 81 | `DIAG_INCONSISTENT_DSCPTR_INFO` | "HY021" |
| 82 | `DIAG_INVALID_ATTR_VAL` | "HY024" |
| 83 | `DIAG_INVALID_STR_OR_BUFFER_LENGTH` | "HY090" |
| 84 | `DIAG_INVALID_DSCPTR_FIELD_IDENT` | "HY091" |
| 85 | `DIAG_INVALID_ATTR_OPT_IDENT` | "HY092" |
| 86 | `DIAG_FUNC_TYPE_OUT_OF_RANGE` | "HY095" |
| 87 | `DIAG_INVALID_INFO_TYPE` | "HY096" |
| 88 | `DIAG_COL_TYPE_OUT_OF_RANGE` | "HY097" |
| 89 | `DIAG_SCOPE_TYPE_OUT_OF_RANGE` | "HY098" |
| 90 | `DIAG_NULLABLE_TYPE_OUT_OF_RANGE` | "HY099" |
| 91 | `DIAG_UNIQUENESS_OPT_OUT_OF_RANGE` | "HY100" |
| 92 | `DIAG_ACCURACY_OPT_OUT_OF_RANGE` | "HY101" |
| 93 | `DIAG_INVALID_RETRIEVAL_CODE` | "HY103" |
| 94 | `DIAG_INVALID_PRECISION_OR_SCALE` | "HY104" |
| 95 | `DIAG_INVALID_PARAM_TYPE` | "HY105" |
| 96 | `DIAG_FETCH_TYPE_OUT_OF_RANGE` | "HY106" |
| 97 | `DIAG_ROW_VAL_OUT_OF_RANGE` | "HY107" |
| 98 | `DIAG_INVALID_CURSOR_POS` | "HY109" |
| 99 | `DIAG_INVALID_DRVR_COMPLETION` | "HY110" |
| 100 | `DIAG_INVALID_BOOKMARK_VALUE` | "HY111" |
| 101 | `DIAG_OPTL_FEAT_NOT_IMPLD` | "HYC00" |
| 102 | `DIAG_TIMEOUT_EXPIRED` | "HYT00" |
| 103 | `DIAG_CONN_TIMEOUT_EXPIRED` | "HYT01" |
| 104 | `DIAG_NO_DSN_OR_DRVR_AND_DIALOG_PROHIBITED` | "IM007" |
| 105 | `DIAG_DIALOG_FAILED` | "IM008" |
| 106 | `DIAG_CANT_LOAD_TRANS_DLL` | "IM009" |
)";

// value | name | ODBC 3.x | ODBC 2.x (none: kept unchanged) | ODBC-specific, as documented for the ODBC layer.
const char* const DOCUMENTED_ODBC_MAPPING = R"(
| 0 | DIAG_GENERAL_WARNING | 01000 | 01000 | no |
| 1 | DIAG_CURSOR_OPER_CONFLICT | 01001 | 01000 | no |
| 2 | DIAG_DISCONNECT_ERR | 01002 | 01002 | no |
| 3 | DIAG_NULL_VAL_ELIM_IN_SET_FUNC | 01003 | 01000 | no |
| 4 | DIAG_STR_RIGHT_TRUNC_WARNING | 01004 | 01004 | no |
| 5 | DIAG_PRIVILEGE_NOT_REVOKED | 01006 | 01006 | no |
| 6 | DIAG_PRIVILEGE_NOT_GRANTED | 01007 | 01000 | no |
| 7 | DIAG_INVALID_CONN_STR_ATTR | 01S00 | 01S00 | yes |
| 8 | DIAG_ERR_IN_ROW | 01S01 | 01S01 | yes |
| 9 | DIAG_OPT_VAL_CHANGED | 01S02 | 01S02 | yes |
| 10 | DIAG_CANCEL_TREATED_AS_CLOSE | 01S05 | 01S05 | no |
| 11 | DIAG_FETCH_BEFORE_FIRST_ROWSET_RETURNED | 01S06 | 01000 | yes |
| 12 | DIAG_FRACTIONAL_TRUNC | 01S07 | 01000 | yes |
| 13 | DIAG_ERR_SAVING_FILE_DSN | 01S08 | 01000 | no |
| 14 | DIAG_INVALID_KEYWORD | 01S09 | 01000 | no |
| 15 | DIAG_WRONG_NUM_PARAMS | 07001 | 07001 | no |
| 16 | DIAG_WRONG_COUNT_FIELD | 07002 | S1000 | no |
| 17 | DIAG_PREPD_STMT_NOT_CURSOR_SPEC | 07005 | 24000 | no |
| 18 | DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION | 07006 | 07006 | no |
| 19 | DIAG_INVALID_DSCPTR_INDEX | 07009 | S1002 | no |
| 20 | DIAG_INVALID_DFLT_PARAM | 07S01 | S1000 | yes |
| 21 | DIAG_CLIENT_CANT_CONNECT | 08001 | 08001 | no |
| 22 | DIAG_CONN_NAME_IN_USE | 08002 | 08002 | no |
| 23 | DIAG_CONN_DOES_NOT_EXIST | 08003 | 08003 | no |
| 24 | DIAG_SERVER_REJECTED_CONN | 08004 | 08004 | no |
| 25 | DIAG_CONN_FAILURE_IN_TRANSACTION | 08007 | 08007 | no |
| 26 | DIAG_COMM_LINK_FAILURE | 08S01 | 08S01 | yes |
| 27 | DIAG_CARDINALITY_VIOLATION_MORE_THAN_ONE_ROW | 21000 | 21000 | no |
| 28 | DIAG_INSERT_VAL_LIST_COL_LIST_MISMATCH | 21S01 | 21S01 | yes |
| 29 | DIAG_DEGREE_DERIVED_TABLE_COL_LIST_MISMATCH | 21S02 | 21S02 | yes |
| 30 | DIAG_STR_RIGHT_TRUNC_ERR | 22001 | 22001 | no |
| 31 | DIAG_INDICATOR_VAR_NOT_SUPPLIED | 22002 | S1000 | no |
| 32 | DIAG_NUM_VAL_OUT_OF_RANGE | 22003 | 22003 | no |
| 33 | DIAG_INVALID_DATETIME_FMAT | 22007 | S1000 | no |
| 34 | DIAG_DATETIME_OVERFLOW | 22008 | 22008 | no |
| 35 | DIAG_DIV_BY_ZERO | 22012 | 22012 | no |
| 36 | DIAG_INTERVAL_OVERFLOW | 22015 | S1000 | no |
| 37 | DIAG_INVALID_CHAR_VAL_FOR_CAST | 22018 | 22005 | no |
| 38 | DIAG_INVALID_ESC_CHAR | 22019 | S1000 | no |
| 39 | DIAG_INVALID_ESC_SQNCE | 22025 | S1000 | no |
| 40 | DIAG_STR_LEN_MISMATCH | 22026 | 22026 | no |
| 41 | DIAG_INTEG_CONSTRAINT_VIOLATION | 23000 | 23000 | no |
| 42 | DIAG_INVALID_CURSOR_STATE | 24000 | 24000 | no |
| 43 | DIAG_INVALID_TRANSACTION_STATE | 25000 | 25000 | no |
| 44 | DIAG_TRANSACTION_STATE_UNKNOWN | 25S01 | S1000 | yes |
| 45 | DIAG_TRANSACTION_STILL_ACTIVE | 25S02 | S1000 | yes |
| 46 | DIAG_TRANSACTION_ROLLED_BACK | 25S03 | S1000 | yes |
| 47 | DIAG_INVALID_AUTH_SPEC | 28000 | 28000 | no |
| 48 | DIAG_INVALID_CURSOR_NAME | 34000 | 34000 | no |
| 49 | DIAG_DUPLICATE_CURSOR_NAME | 3C000 | 3C000 | no |
| 50 | DIAG_INVALID_CATALOG_NAME | 3D000 | S1000 | no |
| 51 | DIAG_INVALID_SCHEMA_NAME | 3F000 | S1000 | no |
| 52 | DIAG_TRANSACTION_SERIALIZATION_FAILURE | 40001 | 40001 | no |
| 53 | DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION | 40002 | none | no |
| 54 | DIAG_STMT_COMPLETION_UNKNOWN | 40003 | S1000 | no |
| 55 | DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION | 42000 | 37000 | no |
| 56 | DIAG_BASE_TABLE_OR_VIEW_EXISTS | 42S01 | S0001 | yes |
| 57 | DIAG_BASE_TABLE_OR_VIEW_MISSING | 42S02 | S0002 | yes |
| 58 | DIAG_INDEX_EXISTS | 42S11 | S0011 | yes |
| 59 | DIAG_INDEX_MISSING | 42S12 | S0012 | yes |
| 60 | DIAG_COLUMN_EXISTS | 42S21 | S0021 | yes |
| 61 | DIAG_COLUMN_MISSING | 42S22 | S0022 | yes |
| 62 | DIAG_WITH_CHECK_OPTION_VIOLATION | 44000 | S1000 | no |
| 63 | DIAG_GENERAL_ERROR | HY000 | S1000 | no |
| 64 | DIAG_MEM_ALLOC_ERR | HY001 | S1001 | no |
| 65 | DIAG_INVALID_APP_BUFFER_TYPE | HY003 | S1003 | no |
| 66 | DIAG_INVALID_SQL_DATA_TYPE | HY004 | S1004 | no |
| 67 | DIAG_STMT_NOT_PREPARED | HY007 | S1000 | no |
| 68 | DIAG_OPER_CANCELED | HY008 | S1008 | no |
| 69 | DIAG_INVALID_NULL_PTR | HY009 | S1009 | no |
| 70 | DIAG_FUNC_SQNCE_ERR | HY010 | S1010 | no |
| 71 | DIAG_ATTR_CANT_BE_SET | HY011 | S1011 | no |
| 72 | DIAG_INVALID_TRANSACTION_OPCODE | HY012 | S1012 | no |
| 73 | DIAG_MEM_MGMT_ERR | HY013 | S1000 | no |
| 74 | DIAG_TOO_MANY_HANDLES | HY014 | S1000 | no |
| 75 | DIAG_NO_CURSOR_NAME | HY015 | S1015 | no |
| 76 | DIAG_CANT_MODIFY_ROW_DSCPTR | HY016 | S1000 | no |
| 77 | DIAG_INVALID_USE_AUTO_DSCPTR_HANDLE | HY017 | S1000 | no |
| 78 | DIAG_SERVER_DECLINED_CANCEL | HY018 | S1000 | no |
| 79 | DIAG_NON_CHAR_NON_BINARY_SENT_IN_PIECES | HY019 | S1000 | no |
| 80 | DIAG_NULL_CONCAT | HY020 | S1000 | no |
| 81 | DIAG_INCONSISTENT_DSCPTR_INFO | HY021 | S1000 | no |
| 82 | DIAG_INVALID_ATTR_VAL | HY024 | S1000 | no |
| 83 | DIAG_INVALID_STR_OR_BUFFER_LENGTH | HY090 | S1090 | no |
| 84 | DIAG_INVALID_DSCPTR_FIELD_IDENT | HY091 | S1091 | no |
| 85 | DIAG_INVALID_ATTR_OPT_IDENT | HY092 | S1092 | no |
| 86 | DIAG_FUNC_TYPE_OUT_OF_RANGE | HY095 | S1095 | yes |
| 87 | DIAG_INVALID_INFO_TYPE | HY096 | S1096 | no |
| 88 | DIAG_COL_TYPE_OUT_OF_RANGE | HY097 | S1097 | yes |
| 89 | DIAG_SCOPE_TYPE_OUT_OF_RANGE | HY098 | S1098 | yes |
| 90 | DIAG_NULLABLE_TYPE_OUT_OF_RANGE | HY099 | S1099 | yes |
| 91 | DIAG_UNIQUENESS_OPT_OUT_OF_RANGE | HY100 | S1100 | yes |
| 92 | DIAG_ACCURACY_OPT_OUT_OF_RANGE | HY101 | S1101 | yes |
| 93 | DIAG_INVALID_RETRIEVAL_CODE | HY103 | S1103 | no |
| 94 | DIAG_INVALID_PRECISION_OR_SCALE | HY104 | S1104 | no |
| 95 | DIAG_INVALID_PARAM_TYPE | HY105 | S1105 | yes |
| 96 | DIAG_FETCH_TYPE_OUT_OF_RANGE | HY106 | S1106 | no |
| 97 | DIAG_ROW_VAL_OUT_OF_RANGE | HY107 | S1107 | yes |
| 98 | DIAG_INVALID_CURSOR_POS | HY109 | S1109 | yes |
| 99 | DIAG_INVALID_DRVR_COMPLETION | HY110 | S1110 | yes |
| 100 | DIAG_INVALID_BOOKMARK_VALUE | HY111 | S1111 | yes |
| 101 | DIAG_OPTL_FEAT_NOT_IMPLD | HYC00 | S1C00 | no |
| 102 | DIAG_TIMEOUT_EXPIRED | HYT00 | S1T00 | yes |
| 103 | DIAG_CONN_TIMEOUT_EXPIRED | HYT01 | S1T01 | yes |
| 104 | DIAG_NO_DSN_OR_DRVR_AND_DIALOG_PROHIBITED | IM007 | IM007 | yes |
| 105 | DIAG_DIALOG_FAILED | IM008 | IM008 | yes |
| 106 | DIAG_CANT_LOAD_TRANS_DLL | IM009 | IM009 | no |
)";

// value | enumerator (blank where unnamed) | state (value) | SQLSTATE | message key, as documented.
const char* const DOCUMENTED_SUPPORT_ERRORS = R"(
| 0 |  | `DIAG_STR_RIGHT_TRUNC_WARNING` (4) | "01004" | "StrRightTrunc" |
| 1 |  | `DIAG_FRACTIONAL_TRUNC` (12) | "01S07" | "FractionalTrunc" |
| 2 |  | `DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION` (18) | "07006" | "RestrictedDataTypeAttrViolation" |
| 3 |  | `DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION` (18) | "07006" | "InvalidMultiFieldIntervalConversion" |
| 4 |  | `DIAG_STR_RIGHT_TRUNC_ERR` (30) | "22001" | "StrRightTruncErr" |
| 5 |  | `DIAG_NUM_VAL_OUT_OF_RANGE` (32) | "22003" | "NumericValOutOfRange" |
| 6 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDatetimeFormat" |
| 7 | `SI_ERR_INVALID_DATE_FORMAT` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDateFormat" |
| 8 | `SI_ERR_INVALID_TIME_FORMAT` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidTimeFormat" |
| 9 | `SI_ERR_INVALID_TIMESTAMP_FORMAT` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidTimestampFormat" |
| 10 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDatetimeValue" |
| 11 | `SI_ERR_INVALID_DATE_VALUE` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDateValue" |
| 12 | `SI_ERR_INVALID_TIME_VALUE` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidTimeValue" |
| 13 | `SI_ERR_INVALID_TIMESTAMP_VALUE` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidTimestampValue" |
| 14 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidYearMonthIntervalValue" |
| 15 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDayHourIntervalValue" |
| 16 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDayMinuteIntervalValue" |
| 17 | `SI_ERR_INVALID_DAYSECOND_INTERVAL_VALUE` | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidDaySecondIntervalValue" |
| 18 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidHourMinuteIntervalValue" |
| 19 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidHourSecondIntervalValue" |
| 20 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidMinuteSecondIntervalValue" |
| 21 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidSecondIntervalValue" |
| 22 |  | `DIAG_INVALID_DATETIME_FMAT` (33) | "22007" | "InvalidSingleFieldIntervalValue" |
| 23 |  | `DIAG_DATETIME_OVERFLOW` (34) | "22008" | "IntervalArithOverflow" |
| 24 |  | `DIAG_DATETIME_OVERFLOW` (34) | "22008" | "DatetimeFieldOverflow" |
| 25 |  | `DIAG_INTERVAL_OVERFLOW` (36) | "22015" | "IntervalFieldOverflow" |
| 26 |  | `DIAG_INTERVAL_OVERFLOW` (36) | "22015" | "LeadingPrecisionExceeded" |
| 27 |  | `DIAG_INTERVAL_OVERFLOW` (36) | "22015" | "FractionalPrecisionExceeded" |
| 28 |  | `DIAG_INVALID_CHAR_VAL_FOR_CAST` (37) | "22018" | "InvalidCharValForCast" |
| 29 | `SI_ERR_INVALID_GUID_VALUE` | `DIAG_INVALID_CHAR_VAL_FOR_CAST` (37) | "22018" | "InvalidGuidValue" |
| 30 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ConvInvalidData" |
| 31 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ConvLogicError" |
| 32 | `SI_ERR_INVALID_ARG` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "InvalidArgument" |
| 33 | `SI_ERR_INVALID_ARG_PARAM` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "InvalidArgumentParam" |
| 34 | `SI_ERR_INVALID_OPR` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "InvalidOperation" |
| 35 | `SI_ERR_DATA_CONV_ALG_ERROR` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "DataConvAlgorithmError" |
| 36 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "DataConvNotSupported" |
| 37 | `SI_ERR_DATA_CONV_ALG_NOT_SUPPORTED` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "DataConvAlgorithmNotSupported" |
| 38 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ErrSemaphoreMaxValue" |
| 39 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ErrSemaphoreInit" |
| 40 | `SI_ERR_TDW_C_TYPE_NOT_FOUND` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWTypeNotFoundForCType" |
| 41 | `SI_ERR_TDW_NUMERIC_ARITHMETIC` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWNumericArithmeticError" |
| 42 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWNumericOperationOnInvalid" |
| 43 | `SI_ERR_TDW_NUMERIC_STRING` | `DIAG_INVALID_CHAR_VAL_FOR_CAST` (37) | "22018" | "TDWNumericStringError" |
| 44 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWNumericValueError" |
| 45 | `SI_ERR_TDW_NUMERIC_RANGE` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWNumericOutOfRangeError" |
| 46 | `SI_ERR_TDW_SQL_TYPE_NOT_FOUND` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "TDWTypeNotFoundForSqlType" |
| 47 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "UnexpectedBufferEnd" |
| 48 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "DetectedBufferDescriptorLoop" |
| 49 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "CannotGenerateHandle" |
| 50 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "WarningListenerNotValid" |
| 51 | `SI_ERR_PREC_LESS_THAN_ZERO` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "PrecLessThanZero" |
| 52 | `SI_ERR_PREC_EXCEEDED` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "MaxPrecisionExceeded" |
| 53 | `SI_ERR_SCALE_LESS_THAN_ZERO` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ScaleLessThanZero" |
| 54 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "HandleInsertionFailed" |
| 55 | `SI_ERR_INVALID_SQL_TDW_TYPE` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SQLTDWTypeNotSupported" |
| 56 | `SI_ERR_INVALID_SQL_TYPE` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SQLTypeNotSupported" |
| 57 | `SI_ERR_INVALID_PARAM_SQL_TYPE` | `DIAG_INVALID_SQL_DATA_TYPE` (66) | "HY004" | "InvalidParamSqlDataType" |
| 58 |  | `DIAG_MEM_MGMT_ERR` (73) | "HY013" | "OutOfMemoryError" |
| 59 |  | `DIAG_MEM_MGMT_ERR` (73) | "HY013" | "OutOfMemToSerialize" |
| 60 | `SI_ERR_IS_AUTH_FAILED` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "IntegratedSecurityAuthFailed" |
| 61 | `SI_ERR_IS_ACQUIRE_CRED_FAILED` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "FailedToAcquireCredentials" |
| 62 | `SI_ERR_GSSAPI_DELAY_LOAD_FAILED` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "GSSAPILoadFailed" |
| 63 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ThreadImpersonationFailed" |
| 64 | `SI_ERR_FAILED_GET_USERNAME` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "FailedToGetUsername" |
| 65 | `SI_ERR_SEC_CONTEXT_IN_PROGRESS` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SecurityContextInProgress" |
| 66 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "NoSecurityAPI" |
| 67 | `SI_ERR_INVALID_NUMERIC` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "InvalidNumeric" |
| 68 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "LibLoadErr" |
| 69 | `SI_ERR_LIBS_LOAD` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "LibsLoadErr" |
| 70 | `SI_ERR_LIB_FCT_LOAD` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "LibFunctLoadErr" |
| 71 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SwapFileEncryptErr" |
| 72 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SwapLimitErr" |
| 73 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "SwapWriteError" |
| 74 | `SI_ERR_PARSE_CONN_STR` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "InvalidConnStr" |
| 75 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "CheckValidityFailed" |
| 76 | `SI_ERR_ICU` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ICUError" |
| 77 | `SI_ERR_LOAD_FCT_MAIN_PROC` | `DIAG_GENERAL_ERROR` (63) | "HY000" | "MainProcFunctLoadErr" |
| 78 |  | `DIAG_GENERAL_ERROR` (63) | "HY000" | "ProcessHandleError" |
)";

TEST(DiagStateTable, MatchesTheDocumentedStates)
{
    int count = 0;
    for (const std::vector<std::string>& row : OvrinTest::TableRows(DOCUMENTED_STATES))
    {
        ASSERT_EQ(3u, row.size());
        const DiagState state = static_cast<DiagState>(std::stoi(row[0]));
        ASSERT_EQ(count++, state) << "rows in value order";
        EXPECT_EQ(row[1], ToString(state));
        EXPECT_EQ(row[2], GetSQLStateText(state)) << ToString(state);
        EXPECT_EQ(row[2], SQLState(state).c_str()) << ToString(state);
    }
    EXPECT_EQ(DIAG_STATE_COUNT, count);
}

TEST(DiagStateTable, MatchesTheDocumentedOdbcMapping)
{
    int count = 0;
    int specific = 0;
    for (const std::vector<std::string>& row : OvrinTest::TableRows(DOCUMENTED_ODBC_MAPPING))
    {
        ASSERT_EQ(5u, row.size());
        const DiagState state = static_cast<DiagState>(std::stoi(row[0]));
        ASSERT_EQ(count++, state);
        EXPECT_EQ(row[1], ToString(state));
        EXPECT_EQ(row[2], GetSQLStateText(state));
        if ("none" == row[3])
            EXPECT_EQ(nullptr, GetODBC2xSQLStateText(state)) << ToString(state);
        else
            EXPECT_STREQ(row[3].c_str(), GetODBC2xSQLStateText(state)) << ToString(state);
        EXPECT_EQ("yes" == row[4], IsODBCSpecificState(state)) << ToString(state);
        specific += IsODBCSpecificState(state) ? 1 : 0;
    }
    EXPECT_EQ(DIAG_STATE_COUNT, count);
    EXPECT_EQ(33, specific);
    EXPECT_FALSE(IsODBCSpecificState(DIAG_INVALID));
    EXPECT_EQ(nullptr, GetSQLStateText(DIAG_INVALID));
}

TEST(DiagStateTable, NoTwoStatesShareAnSqlState)
{
    std::set<std::string> seen;
    for (int i = 0; i < DIAG_STATE_COUNT; ++i)
        EXPECT_TRUE(seen.insert(GetSQLStateText(static_cast<DiagState>(i))).second) << i;
}

TEST(DiagStateTable, Edges)
{
    EXPECT_STREQ("HY000", SQLState(DIAG_GENERAL_ERROR).c_str());
    EXPECT_STREQ("01000", SQLState(DIAG_GENERAL_WARNING).c_str());
    EXPECT_STREQ("IM009", SQLState(DIAG_CANT_LOAD_TRANS_DLL).c_str());
    EXPECT_STREQ("08S01", SQLState(DIAG_COMM_LINK_FAILURE).c_str());
    EXPECT_STREQ("01003", SQLState(DIAG_NULL_VAL_ELIM_IN_SET_FUNC).c_str());
    EXPECT_STREQ("DIAG_INVALID", ToString(DIAG_INVALID));
    EXPECT_STREQ("DIAG_CANT_LOAD_TRANS_DLL", ToString(static_cast<DiagState>(106)));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ToString(static_cast<DiagState>(107)); }, "Invalid enum value 107"));
}

TEST(SQLStateValue, SetClearAndCompare)
{
    SQLState unset;
    EXPECT_FALSE(unset.IsSet());
    SQLState custom("ABCDE");
    EXPECT_TRUE(custom.IsSet());
    EXPECT_STREQ("ABCDE", custom.c_str());
    EXPECT_EQ(custom, SQLState(std::string("ABCDE")));
    EXPECT_NE(custom, SQLState("ABCDF"));
    EXPECT_TRUE(SQLState("01000") < SQLState("HY000"));
    custom.Clear();
    EXPECT_FALSE(custom.IsSet());
    EXPECT_EQ(unset, custom);
    EXPECT_STREQ("\x01\x02\x03\x04\x05", SQLState("\x01\x02\x03\x04\x05").c_str()) << "characters are not validated";
}

TEST(SQLStateValueDeathTest, ContractViolationsEndTheProcess)
{
    EXPECT_DEATH(SQLState{DIAG_INVALID}, "Invalid enum value -1");
    EXPECT_DEATH(SQLState{static_cast<DiagState>(107)}, "Invalid enum value 107");
    EXPECT_DEATH(SQLState("HY00"), "strlen\\(in_sqlState\\) == 4 != 5");
    EXPECT_DEATH(SQLState(static_cast<const char*>(nullptr)), "Assertion Failed: in_sqlState");
    EXPECT_DEATH(SQLState(std::string("HY0000")), "Assertion Failed: CHAR_SIZE == in_sqlState.size\\(\\)");
}

TEST(SupportErrorTable, MatchesTheDocumentedErrors)
{
    int count = 0;
    for (const std::vector<std::string>& row : OvrinTest::TableRows(DOCUMENTED_SUPPORT_ERRORS))
    {
        ASSERT_EQ(5u, row.size());
        const int type = std::stoi(row[0]);
        ASSERT_EQ(count++, type) << "the record index equals the type";
        const SupportError error(static_cast<SupportErrorType>(type));
        const std::string stateName = row[2].substr(0, row[2].find(' '));
        const int stateValue = std::stoi(row[2].substr(row[2].find('(') + 1));
        EXPECT_EQ(stateValue, error.GetDiagState()) << type;
        EXPECT_EQ(stateName, ToString(error.GetDiagState())) << type;
        EXPECT_EQ(row[3], SQLState(error.GetDiagState()).c_str()) << type;
        EXPECT_EQ(row[4], OvrinTest::Utf8(error.GetMsgKey())) << type;
        EXPECT_EQ(-1, error.GetRowNumber());
        EXPECT_EQ(-1, error.GetColNumber());
    }
    EXPECT_EQ(SI_ERR_COUNT, count);

    // The named enumerators sit at their documented values.
    EXPECT_EQ(7, SI_ERR_INVALID_DATE_FORMAT);
    EXPECT_EQ(29, SI_ERR_INVALID_GUID_VALUE);
    EXPECT_EQ(32, SI_ERR_INVALID_ARG);
    EXPECT_EQ(34, SI_ERR_INVALID_OPR);
    EXPECT_EQ(57, SI_ERR_INVALID_PARAM_SQL_TYPE);
    EXPECT_EQ(76, SI_ERR_ICU);
    EXPECT_EQ(77, SI_ERR_LOAD_FCT_MAIN_PROC);
}

TEST(SupportErrorTable, TypesOutsideTheTableAreContractViolations)
{
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { SupportError(static_cast<SupportErrorType>(-1)); },
                                           "in_errType >= SI_ERR_MIN"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { SupportError(static_cast<SupportErrorType>(79)); },
                                           "in_errType <= SI_ERR_MAX"));
}
} // namespace
