// A registry failure at each step of DllRegisterServer stops it there with that failure;
// what the steps before wrote stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "tests/addin/AddinFixture.h"
#include "tests/addin/RegistryFaults.h"

namespace addin_test {
namespace {

const std::string kProgId = "Quillmoss.DSAddIn.1";
const std::string kIndependentProgId = "QUILLMOSS Developer Studio Add-in";

std::string ClassKey() {
    return "CLSID\\" + platform::GuidToString(CLSID_DSAddIn);
}

// The library's key without a version below it, so that its absence shows that nothing of the type
// library was written.
std::string TypeLibKey() {
    return "TypeLib\\" + platform::GuidToString(LIBID_Quillmoss);
}

struct CFaultCase {
    const char* step;
    CRegistryFault fault;
    HRESULT result;
    // Keys written before the failure, and keys of the steps it stopped.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Rows follow the order of the registration steps, so a later fault finds more keys already
// written. The flag and the prefix pick the step: CLSID below HKEY_CLASSES_ROOT is the parent of
// the class keys, while the class GUID without the flag matches the class key reached from a
// handle to that parent. The type library step reports its own TYPE_E_REGISTRYACCESS, not the
// registry's error turned into an HRESULT.
std::vector<CFaultCase> FaultCases() {
    const std::string clsid = platform::GuidToString(CLSID_DSAddIn);
    const std::string description = ClassKey() + "\\Description";
    return {
        {"the ProgID key",
         {CRegistryCall::kCreate, true, kProgId, ERROR_ACCESS_DENIED},
         HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
         {},
         {kProgId, kIndependentProgId, ClassKey(), TypeLibKey()}},
        {"the version-independent ProgID key",
         {CRegistryCall::kCreate, true, kIndependentProgId, ERROR_CANTWRITE},
         HRESULT_FROM_WIN32(ERROR_CANTWRITE),
         {kProgId, kProgId + "\\CLSID"},
         {kIndependentProgId, ClassKey(), TypeLibKey()}},
        {"HKEY_CLASSES_ROOT\\CLSID",
         {CRegistryCall::kCreate, true, "CLSID", ERROR_DISK_FULL},
         HRESULT_FROM_WIN32(ERROR_DISK_FULL),
         {kProgId, kIndependentProgId + "\\CLSID"},
         {ClassKey(), TypeLibKey()}},
        {"the class key",
         {CRegistryCall::kCreate, false, clsid, ERROR_ACCESS_DENIED},
         HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
         {kProgId, kIndependentProgId},
         {ClassKey(), TypeLibKey()}},
        {"the type library",
         {CRegistryCall::kCreate, true, "TypeLib", ERROR_ACCESS_DENIED},
         TYPE_E_REGISTRYACCESS,
         {ClassKey() + "\\InprocServer32"},
         {TypeLibKey(), description}},
        {"opening HKEY_CLASSES_ROOT\\CLSID for the description",
         {CRegistryCall::kOpen, true, "CLSID", ERROR_ACCESS_DENIED},
         HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
         {ClassKey(), TypeLibKey()},
         {description}},
        {"opening the class key for the description",
         {CRegistryCall::kOpen, false, clsid, ERROR_FILE_NOT_FOUND},
         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
         {ClassKey(), TypeLibKey()},
         {description}},
        {"the Description key",
         {CRegistryCall::kCreate, false, "Description", ERROR_DISK_FULL},
         HRESULT_FROM_WIN32(ERROR_DISK_FULL),
         {ClassKey(), TypeLibKey()},
         {description}},
    };
}

TEST(RegistrationFaults, EachStepsFailureStopsRegistrationWithIt) {
    for (const CFaultCase& fault : FaultCases()) {
        SCOPED_TRACE(fault.step);
        // Each row needs a registry of its own, or keys written by an earlier row would fail the
        // absent checks. It comes before the module, so that the module is loaded and unloaded
        // while QUILLMOSS_REGISTRY is set.
        CTempRegistry registry;
        CAddinModule addin;
        ASSERT_TRUE(addin.Loaded()) << platform::LastLoadError();
        {
            // The block disarms the fault before the key checks, which read the registry in this
            // same process and could otherwise meet an armed open fault.
            CArmedFault armed(fault.fault);
            EXPECT_EQ(addin.DllRegisterServer(), fault.result);
            EXPECT_GE(armed.Failed(), 1);
        }
        for (const std::string& key : fault.present) {
            EXPECT_TRUE(KeyExists(key)) << key << " missing:\n" << registry.Text();
        }
        for (const std::string& key : fault.absent) {
            EXPECT_FALSE(KeyExists(key)) << key << " written:\n" << registry.Text();
        }
    }
}

TEST(RegistrationFaults, UnregistrationSucceedsWhateverTheRegistrySays) {
    // The empty prefix matches each open that names a subkey, under any parent; the second fault
    // matches only paths that begin with CLSID.
    for (const CRegistryFault& fault :
         {CRegistryFault{CRegistryCall::kOpen, false, "", ERROR_ACCESS_DENIED},
          CRegistryFault{CRegistryCall::kOpen, false, "CLSID", ERROR_BADDB}}) {
        CTempRegistry registry;
        CAddinModule addin;
        ASSERT_TRUE(addin.Loaded()) << platform::LastLoadError();
        ASSERT_EQ(addin.DllRegisterServer(), S_OK);
        // Armed only after registration, which must succeed so that there is something to remove.
        CArmedFault armed(fault);
        EXPECT_EQ(addin.DllUnregisterServer(), S_OK);
        // S_OK is also the answer with no fault at all, so only this count shows that
        // unregistration met the failure.
        EXPECT_GE(armed.Failed(), 1);
    }
}

}  // namespace
}  // namespace addin_test
