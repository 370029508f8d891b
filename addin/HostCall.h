// The check of the IDE's call results that the add-in examines. A debug build (_DEBUG)
// reports a result that is not S_OK, naming the source file and line, and goes on; a
// release build only makes the call. The report goes to standard error and, when the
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
