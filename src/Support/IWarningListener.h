// IWarningListener: the receiver of a handle's diagnostics (the ODBC layer's diagnostic manager implements it).
#pragma once

#include "Support/DiagState.h"
#include "Support/SQLState.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ErrorException;
class ILogger;
class ovrin_wstring;
enum LogLevel : int;

/// What the log did with one of the server's notices.
struct NoticeLogging
{
    LogLevel noticeLevel; // the level notices are logged at
    LogLevel logLevel;    // the level of the log in force
    bool isWritten;       // the notice's line reached the log's file
    ILogger* log;         // the log (its file's name); null when there is none
};

/// Each Post operation records one diagnostic record. Rows are signed 64-bit, columns 32-bit; -1 means none.
class IWarningListener
{
public:
    virtual ~IWarningListener();
    virtual const std::string& GetLocale() const = 0;
    virtual void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                           const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) = 0;
    virtual void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                           int in_colNum) = 0;
    virtual void PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                           const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) = 0;
    virtual void PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                           long in_rowNum, int in_colNum) = 0;
    virtual void PostError(const ErrorException& in_exception) = 0;
    virtual void PostPreformattedError(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                       long in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedError(const SQLState& in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                       long in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedWarning(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                         long in_rowNum, int in_colNum) = 0;
    virtual void PostPreformattedWarning(const SQLState& in_state, int in_nativeErrorCode,
                                         const ovrin_wstring& in_text, long in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                             int in_colNum) = 0;
    virtual void PostWarning(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                             long in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                             const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                             const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) = 0;
    virtual void PostWarning(const ErrorException& in_exception, DiagState in_state) = 0;
    virtual void PostWarning(const ErrorException& in_exception, const SQLState& in_state) = 0;
    virtual void SetLocale(const std::string& in_locale) = 0;

    /// One of the server's notices: a 01000 warning with native code 0 and the server's text, with what the log did
    /// with it (a listener that keeps only so many notices says it of the rest). The base posts the text as
    /// PostPreformattedWarning(DIAG_GENERAL_WARNING, 0, text, -1, -1) does.
    virtual void PostNotice(const ovrin_wstring& in_text, const NoticeLogging& in_logging);
};
} // namespace Support
} // namespace Ovrin
