// Text a user can select but that is no well-formed function: parsing, linking and
// writing must still finish, keep every rule of the node list and graph, and give the
// value the row expects; the DOT text must describe the graph the builder left.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "tests/support/AnalysisFixtures.h"
#include "tests/support/GraphInvariants.h"

namespace {

using AnalysisRobustnessTest = fixtures::CNodeListTableTest<fixtures::OddText>;

TEST_P(AnalysisRobustnessTest, ParsesLinksAndWrites) {
    fixtures::ParseText(GetParam().text);
    CGraphPreparator preparator;
    std::ostringstream dumps;
    preparator.WriteNodes(dumps);

    const fixtures::BuiltGraph graph = fixtures::BuildGraph();
    EXPECT_EQ(GetParam().value, graph.complexity);
    preparator.WriteTree(dumps);

    CFileGenerator generator("output.dot");
    std::ostringstream dot;
    generator.Write(dot);
    EXPECT_EQ(graph.children, invariants::ReadDot(dot.str()));
}

INSTANTIATE_TEST_SUITE_P(OddTexts, AnalysisRobustnessTest,
                         ::testing::ValuesIn(fixtures::OddTexts()), fixtures::RowName());

}  // namespace
