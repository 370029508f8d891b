// The command object and its event sinks, reached as the IDE reaches them: the command
// object through the IDispatch that SetAddInInfo gave, the sinks through the events the
// application and the debugger fire on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/Events.h"
#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

using Calls = std::vector<std::string>;

class SinksTest : public CStudioTest {};

// The sink count is read only when there is a debugger, as without one there is no object to ask.
// The calls are those the application records while the add-in unloads.
struct DebuggerRow {
    bool debugger;
    std::size_t debuggerSinks;
    Calls disconnectionCalls;
};

TEST_F(SinksTest, ADebuggerSinkOnlyWhenTheHostHasADebugger) {
    const DebuggerRow rows[] = {{true, 1, {"Debugger"}}, {false, 0, {}}};
    for (const DebuggerRow& row : rows) {
        SCOPED_TRACE(row.debugger);
        studio::StudioSetup setup;
        setup.debugger = row.debugger;
        // Each row gets a new studio, so sinks and calls of the row before cannot count here.
        StartStudio(setup);
        ASSERT_EQ(Studio().Load(""), "");
        EXPECT_EQ(Application().SinkCount(), 1u);
        if (row.debugger) {
            EXPECT_EQ(Application().Debugger()->SinkCount(), row.debuggerSinks);
        } else {
            EXPECT_EQ(Application().Debugger(), nullptr);
        }
        // Drops the calls made while loading, so that the take after Unload holds the
        // disconnection's calls alone.
        TakeCalls();
        ASSERT_EQ(Studio().Unload(), "");
        EXPECT_EQ(TakeCalls(), row.disconnectionCalls);
        EXPECT_EQ(Application().SinkCount(), 0u);
        if (row.debugger) {
            EXPECT_EQ(Application().Debugger()->SinkCount(), 0u);
        }
    }
}

TEST_F(SinksTest, EveryEventReturnsSOkAndChangesNothing) {
    StartStudio();
    ASSERT_EQ(Studio().Load(""), "");
    ASSERT_EQ(Studio().OpenFile(std::string(QUILLMOSS_EXAMPLES) + "/nested.cpp"), "");
    TakeTold();
    TakeCalls();
    IDispatch* document = Application().ActiveDocument();
    ASSERT_NE(document, nullptr);
    // AddRef returns the raised count, so one less is the count before this probe: a return of 3
    // means 2 references. The Release below puts it back.
    const ULONG references = document->AddRef() - 1;
    document->Release();
    // The loop runs over the studio's own event table, so an event added there is tested without a
    // change here.
    for (const studio::EventEntry& event : studio::Events()) {
        SCOPED_TRACE(std::string(event.name));
        EXPECT_EQ(Studio().Fire(event.name, 3, 4), "");
        EXPECT_EQ(TakeTold(), std::vector<std::string>{"fired " + std::string(event.name) +
                                                       ": S_OK from 1 sink"});
        // The handler neither read nor kept nor released its argument.
        EXPECT_EQ(document->AddRef() - 1, references);
        document->Release();
    }
    // The calls were last taken before the loop, so a call back into the application from any of
    // the handlers would show here.
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Application().Commands().size(), 1u);
    EXPECT_EQ(Application().Buttons().size(), 1u);
}

struct NameRow {
    const char16_t* name;
    HRESULT result;
    DISPID id;
};

TEST_F(SinksTest, TheCommandObjectAnswersFromTheAddInsTypeLibrary) {
    StartStudio();
    ASSERT_EQ(Studio().Load(""), "");
    ASSERT_EQ(Application().AddIns().size(), 1u);
    // Borrowed from the application's entry for the add-in, so the test does not release it.
    IDispatch* commands = Application().AddIns()[0].commands;
    UINT count = 0;
    EXPECT_EQ(commands->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    // Names match without regard to case. The last row is the name the command runs under, which
    // is not the name of the interface's method.
    const NameRow rows[] = {
        {u"QuillmossCommandMethod", S_OK, 1},
        {u"quillmosscommandmethod", S_OK, 1},
        {u"QuillmossCommand", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const NameRow& row : rows) {
        // GetIDsOfNames takes pointers to writable strings, so the constant name is copied first.
        std::u16string name = row.name;
        LPOLESTR names[] = {name.data()};
        // 0 is neither of the expected ids, so a call that leaves the id unset fails the
        // comparison.
        DISPID id = 0;
        EXPECT_EQ(commands->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
                  row.result);
        EXPECT_EQ(id, row.id);
    }
}

}  // namespace
}  // namespace studio_test
