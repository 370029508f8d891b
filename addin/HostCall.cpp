/*
 * Debug reporting for the add-in: CheckHostCall has DescribeHostCall word a result, which draws on
 * DescribeLastError for failures only, and Report writes that text or a failed assertion's.
 */
#include "addin/HostCall.h"

#include <cstdio>
#include <cstdlib>

namespace {

#ifdef _DEBUG
void Report(const std::string& text, const char* file, int line) {
    const std::string report = std::string(file) + "(" + std::to_string(line) + "): " + text + "\n";
    std::fputs(report.c_str(), stderr);
    if (const char* reports = std::getenv("QUILLMOSS_HOST_CALL_REPORTS"); reports != nullptr) {
        // Appending and closing on each report keeps earlier ones; a file that cannot be opened is
        // skipped.
        if (std::FILE* out = std::fopen(reports, "a"); out != nullptr) {
            std::fputs(report.c_str(), out);
            std::fclose(out);
        }
    }
}
#endif

}  // namespace

std::string DescribeLastError() {
    IErrorInfo* info = nullptr;
    // An empty slot gives S_FALSE, which SUCCEEDED would accept, hence the test against S_OK.
    if (GetErrorInfo(0, &info) != S_OK || info == nullptr) {
        return {};
    }
    BSTR description = nullptr;
    std::string text;
    if (SUCCEEDED(info->GetDescription(&description))) {
        text = platform::NarrowFromBstr(description);
    }
    // Null is allowed here, so a failed GetDescription needs no branch.
    SysFreeString(description);
    info->Release();
    return text;
}

std::string DescribeHostCall(HRESULT result) {
    if (result == S_OK) {
        return {};
    }
    char code[16];
    // Going through DWORD prevents sign extension where long has 64 bits: 80004005, not
    // ffffffff80004005.
    std::snprintf(code, sizeof code, "%lx", static_cast<unsigned long>(static_cast<DWORD>(result)));
    std::string text = std::string("Object call returned ") + code;
    if (FAILED(result)) {
        text += "\n\n" + DescribeLastError();
    }
    return text;
}

void ReportAssertion([[maybe_unused]] const char* expression, [[maybe_unused]] const char* file,
                     [[maybe_unused]] int line) {
#ifdef _DEBUG
    Report(std::string("Assertion failed: ") + expression, file, line);
#endif
}

void CheckHostCall([[maybe_unused]] HRESULT result, [[maybe_unused]] const char* file,
                   [[maybe_unused]] int line) {
#ifdef _DEBUG
    if (result != S_OK) {
        Report(DescribeHostCall(result), file, line);
    }
#endif
}
