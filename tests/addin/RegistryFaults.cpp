/*
 * Tests each registry create and open that reaches it against one shared fault, then either
 * returns the fault's error or passes the call on unchanged. CArmedFault sets and clears that
 * fault; Matches decides, and Fail counts the call and gives the error. The mutex guards the fault
 * because calls can come from several threads.
 */
#include "tests/addin/RegistryFaults.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "platform/registry/Registry.h"
#include "tests/addin/AddinFixture.h"

namespace addin_test {
namespace {

std::mutex g_mutex;
std::optional<CRegistryFault> g_fault;
std::atomic<int> g_failed{0};

// The registry library's own definition of the function at `ours`, found by the symbol
// name that this program's definition has.
template <class Function>
Function Next(Function ours) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(ours), &info) == 0 || info.dli_sname == nullptr) {
        return nullptr;
    }
    // RTLD_NEXT looks only in the modules after this one. A plain lookup could find this program's
    // function again, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, info.dli_sname));
}

bool Matches(CRegistryCall call, HKEY parent, LPCSTR subKey) {
    std::lock_guard<std::mutex> guard(g_mutex);
    if (!g_fault || g_fault->call != call || subKey == nullptr) {
        return false;
    }
    if (g_fault->onlyBelowClassesRoot && parent != AtlClassesRoot()) {
        return false;
    }
    // Only a match at position 0 counts: CLSID fits CLSID\Extra but not Quillmoss.DSAddIn.1\CLSID,
    // and an empty prefix fits each subkey.
    return std::string(subKey).rfind(g_fault->subKeyPrefix, 0) == 0;
}

// The fault must still be armed here, as Matches has already let the lock go.
LONG Fail() {
    ++g_failed;
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_fault->error;
}

}  // namespace

CArmedFault::CArmedFault(const CRegistryFault& fault) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_fault = fault;
    g_failed = 0;
}

CArmedFault::~CArmedFault() {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_fault.reset();
}

int CArmedFault::Failed() const {
    return g_failed;
}

}  // namespace addin_test

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                    REGSAM desired, LPSECURITY_ATTRIBUTES security, PHKEY result,
                    LPDWORD disposition) {
    static const auto next = addin_test::Next(&RegCreateKeyEx);
    if (addin_test::Matches(addin_test::CRegistryCall::kCreate, key, subKey)) {
        return addin_test::Fail();
    }
    return next(key, subKey, reserved, keyClass, options, desired, security, result, disposition);
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
    static const auto next = addin_test::Next(&RegOpenKeyEx);
    if (addin_test::Matches(addin_test::CRegistryCall::kOpen, key, subKey)) {
        return addin_test::Fail();
    }
    return next(key, subKey, options, desired, result);
}
