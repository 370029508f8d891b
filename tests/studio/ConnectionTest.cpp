// The add-in's connection and disconnection as the IDE drives them, through the real
// module: its class object, its add-in object and IDSAddIn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ide/Application.h"
#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

// Any value would do, but it is repeated as text in the expected SetAddInInfo call, and
// ForgetAddIn needs the same one.
constexpr LONG kCookie = 7;

using Calls = std::vector<std::string>;

// The calls in the order the connection makes them; the tests compare the whole list, so an extra
// or a swapped call fails.
const Calls kConnectionCalls = {"Debugger", "SetAddInInfo 128 129 cookie 7",
                                "AddCommand QuillmossCommand QuillmossCommandMethod"};

// Takes the list by value, so the shared constant stays as it is.
Calls With(Calls calls, const std::string& last) {
    calls.push_back(last);
    return calls;
}

struct FirstTimeRow {
    VARIANT_BOOL firstTime;
    Calls calls;
};

class ConnectionTest : public CStudioTest {
protected:
    // The add-in receives the application as its COM interface, as it would from the IDE.
    IApplication* Host() { return static_cast<IApplication*>(&Application()); }
};

TEST_F(ConnectionTest, RegistersTheCommandAndOnTheFirstLoadOnlyItsButton) {
    const FirstTimeRow rows[] = {
        {VARIANT_TRUE, With(kConnectionCalls, "AddCommandBarButton 1 QuillmossCommand")},
        {VARIANT_FALSE, kConnectionCalls},
        {1, kConnectionCalls},  // only -1 is true
    };
    // One studio serves all rows, so what a row registers has to be gone before the next connects.
    StartStudio();
    for (const FirstTimeRow& row : rows) {
        SCOPED_TRACE(row.firstTime);
        CAddInObject addIn;
        // Starts as the opposite of the expected answer, so a connection that never writes it is
        // caught.
        VARIANT_BOOL accepted = VARIANT_FALSE;
        EXPECT_EQ(addIn->OnConnection(Host(), row.firstTime, kCookie, &accepted), S_OK);
        EXPECT_EQ(accepted, VARIANT_TRUE);
        EXPECT_EQ(TakeCalls(), row.calls);
        // Fatal, because the lines below index the first command. It also shows that the previous
        // row's command was dropped.
        ASSERT_EQ(Application().Commands().size(), 1u);
        EXPECT_EQ(Application().Commands()[0].name, "QuillmossCommand");
        EXPECT_EQ(Application().Commands()[0].buttonText, "Quillmoss");
        EXPECT_EQ(Application().Commands()[0].statusText, "");
        EXPECT_EQ(Application().Commands()[0].tooltip, "Calculate Cyclomatic Complexity Metric");
        EXPECT_EQ(Application().Commands()[0].bitmapOffset, 0);
        EXPECT_EQ(Application().Buttons().size(), row.firstTime == VARIANT_TRUE ? 1u : 0u);
        EXPECT_EQ(addIn->OnDisconnection(VARIANT_FALSE), S_OK);
        // Disconnecting asks for the debugger once more, to take its event sink off.
        EXPECT_EQ(TakeCalls(), Calls{"Debugger"});
        Application().ForgetAddIn(kCookie);
    }
}

TEST_F(ConnectionTest, RefusesWhenTheCommandIsNotAddedAndLeavesNothingBehind) {
    StartStudio();
    Application().m_faults.refuseCommands = true;
    CAddInObject addIn;
    VARIANT_BOOL accepted = VARIANT_TRUE;
    // A refusal is told through `accepted`, while the call itself still returns S_OK.
    EXPECT_EQ(addIn->OnConnection(Host(), VARIANT_TRUE, kCookie, &accepted), S_OK);
    EXPECT_EQ(accepted, VARIANT_FALSE);
    // The command object went at once: its sinks were disconnected (the second Debugger
    // call is the detachment's).
    EXPECT_EQ(TakeCalls(), With(kConnectionCalls, "Debugger"));
    // The load is a first one, yet no button is added once the command has been refused.
    EXPECT_TRUE(Application().Buttons().empty());
    EXPECT_EQ(Application().SinkCount(), 0u);
    EXPECT_EQ(Application().Debugger()->SinkCount(), 0u);
    // The studio has to let go of the add-in before the test's own reference is released; only
    // then can the module report that nothing of it is alive.
    Application().ForgetAddIn(kCookie);
    addIn.Release();
    EXPECT_EQ(addIn.CanUnloadNow(), S_OK);
}

TEST_F(ConnectionTest, RefusesBeforeMakingAnythingWhenTheApplicationQueryFails) {
    StartStudio();
    // This query comes before anything else, so unlike a refused command it leaves no recorded
    // calls, not even SetAddInInfo, and no add-in to forget.
    Application().m_faults.refuseApplicationQuery = true;
    CAddInObject addIn;
    VARIANT_BOOL accepted = VARIANT_TRUE;
    EXPECT_EQ(addIn->OnConnection(Host(), VARIANT_TRUE, kCookie, &accepted), S_OK);
    EXPECT_EQ(accepted, VARIANT_FALSE);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Application().SinkCount(), 0u);
    EXPECT_TRUE(Application().AddIns().empty());
    addIn.Release();
    EXPECT_EQ(addIn.CanUnloadNow(), S_OK);
}

TEST_F(ConnectionTest, DisconnectsBothSinksAndLetsGoOfTheCommandObject) {
    StartStudio();
    CAddInObject addIn;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    ASSERT_EQ(addIn->OnConnection(Host(), VARIANT_TRUE, kCookie, &accepted), S_OK);
    EXPECT_EQ(Application().SinkCount(), 1u);
    EXPECT_EQ(Application().Debugger()->SinkCount(), 1u);
    // Drops the calls of the connection, so the next check sees those of the disconnection alone.
    TakeCalls();

    EXPECT_EQ(addIn->OnDisconnection(VARIANT_TRUE), S_OK);
    EXPECT_EQ(TakeCalls(), Calls{"Debugger"});
    // The sinks go at disconnection, before any object is released.
    EXPECT_EQ(Application().SinkCount(), 0u);
    EXPECT_EQ(Application().Debugger()->SinkCount(), 0u);
    // Every living object of the add-in holds the module: the add-in object, and the
    // command object that the IDE still holds.
    EXPECT_EQ(addIn.CanUnloadNow(), S_FALSE);
    // This ends the IDE's hold on the command object. The add-in object is still referenced here,
    // so the module stays in use until the Release below.
    Application().ForgetAddIn(kCookie);
    EXPECT_EQ(addIn.CanUnloadNow(), S_FALSE);
    addIn.Release();
    EXPECT_EQ(addIn.CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace studio_test
