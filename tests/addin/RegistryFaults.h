// Registry faults at a chosen call: this test program defines RegCreateKeyEx and
// RegOpenKeyEx itself, so that every module of the process (the add-in, the COM layer)
// reaches these first; they hand each call on to the registry's own, except the one that
// matches the armed fault, which fails with its error.
#pragma once

#include <string>

#include "platform/kernel/Types.h"

namespace addin_test {

enum class CRegistryCall { kCreate, kOpen };

struct CRegistryFault {
    CRegistryCall call;
    bool onlyBelowClassesRoot;  // matches only when the parent is HKEY_CLASSES_ROOT
    std::string subKeyPrefix;   // matches a subkey path starting with it
    LONG error;
};

// Armed for its lifetime; the count tells how many calls it failed.
class CArmedFault {
public:
    explicit CArmedFault(const CRegistryFault& fault);
    ~CArmedFault();
    CArmedFault(const CArmedFault&) = delete;
    CArmedFault& operator=(const CArmedFault&) = delete;

    int Failed() const;
};

}  // namespace addin_test
