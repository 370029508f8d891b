// The debug reports of the add-in: the check of the IDE's call results that the add-in
// examines, and its assertions. A debug build (_DEBUG) reports a result that is not S_OK,
// or an assertion that does not hold, naming the source file and line, and goes on; a
// release build only makes the call. A report goes to standard error and, when the
// environment variable QUILLMOSS_HOST_CALL_REPORTS names a file, is appended to that file
// too, so that a test can read what the add-in reported.
#pragma once

#include <string>

#include "platform/com/Com.h"

// The description that the thread's COM error information holds, as UTF-8; empty when
// there is none. The information is taken, so a second call finds nothing.
std::string DescribeLastError();

// "Object call returned 80004005\n\n<description>" for a failure code, "Object call
// returned 1" for any other result that is not S_OK, or empty for S_OK: the text that
// CheckHostCall reports.
std::string DescribeHostCall(HRESULT result);

// Reports `result` when it is not S_OK, in debug builds.
void CheckHostCall(HRESULT result, const char* file, int line);

// Makes the call and checks its result where it is made.
#define CHECK_HOST_CALL(call) CheckHostCall((call), __FILE__, __LINE__)

// The add-in's debug assertions, reported the same way ("Assertion failed: <expression>")
// and never changing what the code does; release builds do not evaluate the expression.
void ReportAssertion(const char* expression, const char* file, int line);
#ifdef _DEBUG
#define ADDIN_ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : ReportAssertion(#expression, __FILE__, __LINE__))
#else
#define ADDIN_ASSERT(expression) static_cast<void>(0)
#endif
