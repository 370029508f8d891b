// The module loaded and unloaded again and again, as a host that loads it for each use
// would: each load runs InitInstance and each unload ExitInstance, which releases what
// the module made. The sanitizer and valgrind runs check that nothing is left behind.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/com/Com.h"
#include "platform/ide/IDSAddIn.h"
#include "tests/addin/AddinFixture.h"

namespace addin_test {
namespace {

TEST(LoadCycle, EachLoadStartsAfreshAndEachUnloadLeavesNothingLoaded) {
    CTempRegistry registry;
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        CAddinModule addin;
        ASSERT_TRUE(addin.Loaded()) << platform::LastLoadError();
        ASSERT_EQ(addin.DllRegisterServer(), S_OK);
        void* factory = nullptr;
        ASSERT_EQ(addin.DllGetClassObject(CLSID_DSAddIn, IID_IClassFactory, &factory), S_OK);
        void* out = nullptr;
        ASSERT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IDSAddIn, &out),
                  S_OK);
        auto* addIn = static_cast<IDSAddIn*>(out);
        VARIANT_BOOL accepted = VARIANT_TRUE;
        EXPECT_EQ(addIn->OnConnection(nullptr, VARIANT_TRUE, cycle, &accepted), S_OK);
        EXPECT_EQ(addIn->OnDisconnection(VARIANT_TRUE), S_OK);
        addIn->Release();
        static_cast<IClassFactory*>(factory)->Release();
        ASSERT_EQ(addin.DllCanUnloadNow(), S_OK);
        ASSERT_EQ(addin.DllUnregisterServer(), S_OK);
        ASSERT_TRUE(addin.Free());
        // Nothing else holds the library open: the next load constructs it again.
        EXPECT_EQ(dlopen(QUILLMOSS_ADDIN, RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

}  // namespace
}  // namespace addin_test
