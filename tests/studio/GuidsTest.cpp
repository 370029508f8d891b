// The GUIDs that code names by hand (the IDE's interfaces and libraries, the add-in's
// command interface and library) against those the library sources give, through the
// headers compile-typelib generates from them.
#include <gtest/gtest.h>

#include "addin/ICommands.h"
#include "platform/ide/Application.h"
#include "platform/ide/ApplicationEvents.h"
#include "platform/ide/DebuggerEvents.h"
#include "platform/ide/Libraries.h"
#include "platform/ide/TextDocument.h"
#include "platform/ide/TextSelection.h"

namespace generated {
#include "devdbg_guids.h"
#include "devshl_guids.h"
#include "quillmoss_guids.h"
}  // namespace generated

namespace studio_test {
namespace {

struct GuidRow {
    const char* name;
    const GUID& copy;
    const GUID& source;
};

TEST(GuidsTest, CopiesAreThoseOfTheLibrarySources) {
    const GuidRow rows[] = {
        {"LIBID_DevShl", LIBID_DevShl, generated::LIBID_DevShl},
        {"IID_IApplication", IID_IApplication, generated::IID_IApplication},
        {"IID_ITextDocument", IID_ITextDocument, generated::IID_ITextDocument},
        {"IID_ITextSelection", IID_ITextSelection, generated::IID_ITextSelection},
        {"IID_IApplicationEvents", IID_IApplicationEvents, generated::IID_IApplicationEvents},
        {"LIBID_DevDbg", LIBID_DevDbg, generated::LIBID_DevDbg},
        {"IID_IDebuggerEvents", IID_IDebuggerEvents, generated::IID_IDebuggerEvents},
        {"LIBID_Quillmoss", LIBID_Quillmoss, generated::LIBID_Quillmoss},
        {"IID_ICommands", IID_ICommands, generated::IID_ICommands},
    };
    for (const GuidRow& row : rows) {
        EXPECT_TRUE(IsEqualGUID(row.copy, row.source)) << row.name;
    }
}

}  // namespace
}  // namespace studio_test
