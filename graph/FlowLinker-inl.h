// The linkers' rules, for the translation units that instantiate them on their answers.
#pragma once

#include <algorithm>

#include "analysis/WordLetters.h"
#include "graph/FlowLinker.h"

template <typename LinkAnswers>
void CFlowLinker<LinkAnswers>::Link() {
    m_nodes.Number();
    m_answers.Reset(m_dictionary);
    m_position = 0;
    while (m_position != End()) {
        const Position resume = LinkStatement(m_position);
        m_position = resume == m_position ? m_position + 1 : resume;
    }
}

template <typename LinkAnswers>
void CFlowLinker<LinkAnswers>::AddEdge(Position from, Position to) {
    // A node never leads to itself, and to another node at most once. The function's end
    // leads nowhere: a walk that a construct left unclosed carried to the end of the list
    // would otherwise take it for the last node of a loop body and add its back edge.
    if (to != from && !IsFunctionEnd(from) && !m_answers.HasEdge(from, to)) {
        m_nodes.AddChild(from, to);
        m_answers.EdgeAdded(from, to);
    }
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::ExitScan(Position from, Position reference) const -> Position {
    // Stops at the first node less deeply nested than `reference` that lies in its case
    // or outside every switch.
    Position exit = from;
    while ((exit = m_answers.NextBelow(exit, m_nodes.Level(reference))) < End()) {
        const std::int32_t casenum = m_nodes.CaseNum(exit);
        if (casenum == m_nodes.CaseNum(reference) || casenum <= 0) {
            break;
        }
        ++exit;
    }
    return exit;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkNext(Position first_statement) -> Position {
    const Position resume = LinkStatement(first_statement);
    return resume == first_statement ? first_statement + 1 : resume;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkStatement(Position node) -> Position {
    Position resume = node;
    if (m_answers.Recall(node, resume)) {
        return resume;
    }
    const auto link = m_answers.StartLink(node);
    resume = Dispatch(node);
    m_answers.FinishLink(link, node, resume);
    return resume;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::Dispatch(Position node) -> Position {
    if (m_answers.ReadIndo(node) != 0) {
        return LinkDoWhile(node);
    }
    if (m_nodes.HasElse(node)) {
        return LinkIfElse(node);
    }
    // A label without a word's first two letters in a row is not searched for it.
    const unsigned holds = m_answers.LabelLetters(node);
    if ((holds & word_letters::kIf) != 0 && LabelHolds(node, "if")) {
        return LinkIf(node, kNoStop);
    }
    if ((holds & word_letters::kWhile) != 0 && LabelHolds(node, "while")) {
        return LinkWhile(node);
    }
    if ((holds & word_letters::kSwitch) != 0 && LabelHolds(node, "switch")) {
        return LinkSwitch(node);
    }
    return node;
}

// Walks from `first` until the walk reaches or passes `stop`, or the end of the list.
// A nested linker may hand back a node beyond `stop` (a switch nested in a case branch
// does); the walk ends there rather than running on through the rest of the list.
template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::WalkTo(Position first, Position stop) -> Position {
    Position statement = first;
    while (statement != End() && statement < stop) {
        statement = LinkNext(statement);
    }
    return statement;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkIf(Position parent, Position stop) -> Position {
    Position statement = parent + 1;
    if (statement != End()) {
        AddEdge(parent, statement);
    }
    Position exit = 0;
    if (stop == kNoStop) {
        while (statement != End() && m_nodes.Level(parent) < m_nodes.Level(statement)) {
            statement = LinkNext(statement);
        }
        exit = statement;
    } else {
        statement = WalkTo(statement, stop);
        exit = statement;
        if (m_nodes.InElse(parent) == 0) {
            while (exit != End() && m_nodes.InElse(exit) > 0) {
                ++exit;
            }
        }
    }
    const Position last = statement - 1;
    exit = ExitScan(exit, last);
    while (exit != End() && m_nodes.IsElse(exit)) {
        ++exit;
    }
    if (exit != End()) {
        AddEdge(last, exit);
        if (!m_nodes.HasElse(parent)) {
            AddEdge(parent, exit);
        }
    }
    // Back to the node just before the if, whatever it is; the first node has none.
    if (m_nodes.InWhile(parent) != 0 && parent != 0) {
        AddEdge(last, parent - 1);
    }
    return last;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkIfElse(Position parent) -> Position {
    Position branch = parent + 1;
    while (branch != End() && !m_nodes.IsElse(branch)) {
        ++branch;
    }
    // Skip else branches nested in the then-branch; a do-while starts one level deeper.
    const std::int32_t level = m_nodes.Level(parent);
    while (branch != End() && m_nodes.Level(branch) != level + 1 &&
           !(m_answers.ReadIndo(branch) != 0 && m_nodes.Level(branch) == level + 2)) {
        ++branch;
    }
    // No else branch in the list (the text ends inside the if): link it as a plain if.
    if (branch == End()) {
        return LinkIf(parent, kNoStop);
    }
    const Position last = LinkIf(parent, branch);
    const Position elseFirst = last + 1;
    if (elseFirst == End()) {
        return elseFirst;
    }
    AddEdge(parent, elseFirst);
    return LinkElse(elseFirst);
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkElse(Position parent) -> Position {
    Position statement = parent;
    do {
        statement = LinkNext(statement);
    } while (statement != End() && m_nodes.Level(statement) > m_nodes.Level(parent));
    const Position last = statement - 1;
    const Position exit = ExitScan(statement, last);
    if (exit != End()) {
        AddEdge(last, exit);
    }
    return last + 1;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkWhile(Position parent) -> Position {
    Position statement = parent + 1;
    if (statement != End()) {
        AddEdge(parent, statement);
    }
    while (statement != End() && m_nodes.Level(statement) > m_nodes.Level(parent)) {
        statement = LinkNext(statement);
    }
    Position exit = statement;
    const Position last = statement - 1;
    if (m_nodes.InElse(parent) == 0) {
        while (exit != End() && m_nodes.InElse(exit) > 0) {
            ++exit;
        }
    }
    exit = ExitScan(exit, last);
    AddEdge(last, parent);
    if (exit != End()) {
        AddEdge(last, exit);
        AddEdge(parent, exit);
    }
    return last;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkDoWhile(Position parent) -> Position {
    const Position first = parent + 1;
    if (first != End()) {
        AddEdge(parent, first);
    }
    const Position whileofdo = m_answers.NextLoopEnd(first);
    if (whileofdo != End()) {
        AddEdge(whileofdo, parent);
    }
    m_answers.ClearIndo(parent, whileofdo);
    WalkTo(parent, whileofdo);
    // No closing node in the list (the text ends inside the loop): the body is linked
    // and the loop has no back edge and no exit.
    if (whileofdo == End()) {
        return End();
    }
    const Position exit = ExitScan(whileofdo, first);
    if (exit != End()) {
        AddEdge(whileofdo, exit);
    }
    return whileofdo + 1;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkSwitch(Position parent) -> Position {
    Position branch = parent + 1;
    Position exit = m_answers.NextBelow(parent + 1, m_nodes.Level(parent) + 1);
    // A switch that ends the then-branch of an if leaves past the else branch.
    const auto inElsePart = [this](Position node) {
        return m_nodes.HasElse(node) || m_nodes.InElse(node) != 0;
    };
    if (exit != End() && inElsePart(exit) && m_nodes.InIf(parent) != 0) {
        while (exit != End() && inElsePart(exit)) {
            ++exit;
        }
    }
    while (branch != End() && m_nodes.Level(branch) > m_nodes.Level(parent)) {
        AddEdge(parent, branch);
        branch = LinkCase(branch, exit);
    }
    return branch;
}

template <typename LinkAnswers>
auto CFlowLinker<LinkAnswers>::LinkCase(Position parent, Position exit) -> Position {
    // The next case's first node, or the first node after the switch.
    const Position next = std::min(m_answers.NextCaseStart(parent + 1),
                                   m_answers.NextBelow(parent + 1, m_nodes.Level(parent)));
    const Position last = WalkTo(parent, next) - 1;
    if (exit != End()) {
        AddEdge(last, exit);
    }
    return last + 1;
}
