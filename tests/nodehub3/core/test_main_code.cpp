#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "nodehub3/core/main_code.h"
#include "tests/support/recording_ui.h"

using namespace nodehub3;

namespace {

struct StoredNode {
    int id = 0;
    std::array<double, 3> position{};
};

struct StoredElement {
    int putId = 0;
    int ID = 0;
    short Type = 0;
    short topology = 0;
    bool RigidInterpolate = false;
    int node0 = 0;
    std::array<short, 6> releases{};
    int count = 0;
    std::vector<int> nodes;
    std::vector<double> weights;
    std::vector<int> dofs;
};

struct SelectCall {
    short entityType = 0;
    bool clear = false;
    std::string title;
};

// A pre-processor that plays back node selections (nothing = the user cancels)
// and records what the builder stores.
struct FakeModel : Model {
    std::map<int, std::array<double, 3>> nodes;
    std::deque<std::vector<int>> selections;
    std::set<int> unreadable;
    std::optional<int> reportedCount;  // what Count says instead of the real size
    int nodePutFailures = 0;
    bool failNodeList = false;
    int elementPutFailure = rcOk;  // what a failing element Put returns
    int nextNodeId = 100;
    int nextElementId = 500;

    std::vector<SelectCall> selectCalls;
    std::vector<StoredNode> storedNodes;
    std::vector<StoredElement> storedElements;
    int elementPuts = 0;

    std::unique_ptr<Set> feSet() override;
    std::unique_ptr<Node> feNode() override;
    std::unique_ptr<Element> feElem() override;
};

struct FakeSet : Set {
    explicit FakeSet(FakeModel& m) : model(m) {}
    int Select(short entityType, bool clear, const std::string& title) override
    {
        model.selectCalls.push_back({entityType, clear, title});
        if (model.selections.empty())
            return rcCancelled;
        ids = model.selections.front();
        model.selections.pop_front();
        cursor = 0;
        return rcOk;
    }
    int Count() override { return model.reportedCount.value_or(static_cast<int>(ids.size())); }
    void Reset() override { cursor = 0; }
    int Next() override { return cursor < ids.size() ? ids[cursor++] : 0; }

    FakeModel& model;
    std::vector<int> ids;
    std::size_t cursor = 0;
};

struct FakeNode : Node {
    explicit FakeNode(FakeModel& m) : model(m) {}
    int Get(int id) override
    {
        const auto found = model.nodes.find(id);
        if (found == model.nodes.end() || model.unreadable.contains(id))
            return rcNotFound;
        x = found->second[0];
        y = found->second[1];
        z = found->second[2];
        return rcOk;
    }
    int NextEmptyID() override { return model.nextNodeId; }
    int Put(int id) override
    {
        if (model.nodePutFailures > 0) {
            --model.nodePutFailures;
            return rcFailed;
        }
        EXPECT_EQ(ID, id);
        model.storedNodes.push_back({id, {x, y, z}});
        model.nodes[id] = {x, y, z};
        ++model.nextNodeId;
        return rcOk;
    }

    FakeModel& model;
};

struct FakeElement : Element {
    explicit FakeElement(FakeModel& m) : model(m) {}
    int NextEmptyID() override { return model.nextElementId; }
    int PutNodeList(short offset, int count, const std::vector<int>& nodes,
                    const std::vector<int>* faces, const std::vector<double>& weights,
                    const std::vector<int>& dofs) override
    {
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(faces, nullptr);
        if (model.failNodeList)
            return rcFailed;
        list.count = count;
        list.nodes = nodes;
        list.weights = weights;
        list.dofs = dofs;
        return rcOk;
    }
    int Put(int id) override
    {
        ++model.elementPuts;
        if (model.elementPutFailure != rcOk)
            return model.elementPutFailure;
        StoredElement stored = list;
        stored.putId = id;
        stored.ID = ID;
        stored.Type = Type;
        stored.topology = topology;
        stored.RigidInterpolate = RigidInterpolate;
        stored.node0 = node(0);
        for (int j = 0; j < 6; ++j)
            stored.releases[static_cast<std::size_t>(j)] = Release(0, j);
        model.storedElements.push_back(stored);
        ++model.nextElementId;
        return rcOk;
    }

    FakeModel& model;
    StoredElement list;
};

std::unique_ptr<Set> FakeModel::feSet()
{
    return std::make_unique<FakeSet>(*this);
}

std::unique_ptr<Node> FakeModel::feNode()
{
    return std::make_unique<FakeNode>(*this);
}

std::unique_ptr<Element> FakeModel::feElem()
{
    return std::make_unique<FakeElement>(*this);
}

class MainCodeTest : public ::testing::Test {
protected:
    MainCodeTest()
    {
        model.nodes = {{1, {0.0, 0.0, 0.0}}, {2, {2.0, 0.0, 0.0}}, {3, {1.0, 3.0, 0.0}}};
    }

    void run() { MainCode(model, ui); }

    FakeModel model;
    testing_support::RecordingUi ui;
};

void expectNodeAt(const StoredNode& node, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(node.position[0], x);
    EXPECT_DOUBLE_EQ(node.position[1], y);
    EXPECT_DOUBLE_EQ(node.position[2], z);
}

}  // namespace

TEST_F(MainCodeTest, ThreeNodesGiveACentroidNodeAndAnRbe3ListingThem)
{
    model.selections = {{1, 2, 3}};
    run();

    ASSERT_EQ(model.selectCalls.size(), 2u);  // the second one is cancelled
    EXPECT_EQ(model.selectCalls[0].entityType, 7);
    EXPECT_TRUE(model.selectCalls[0].clear);
    EXPECT_EQ(model.selectCalls[0].title, "Select Nodes for RBE3 Spider");

    ASSERT_EQ(model.storedNodes.size(), 1u);
    EXPECT_EQ(model.storedNodes[0].id, 100);
    expectNodeAt(model.storedNodes[0], 1.0, 1.0, 0.0);

    ASSERT_EQ(model.storedElements.size(), 1u);
    const StoredElement& e = model.storedElements[0];
    EXPECT_EQ(e.putId, 500);
    EXPECT_EQ(e.ID, 500);
    EXPECT_EQ(e.Type, 29);
    EXPECT_EQ(e.topology, 13);
    EXPECT_TRUE(e.RigidInterpolate);
    EXPECT_EQ(e.node0, 100);
    EXPECT_EQ(e.releases, (std::array<short, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(e.count, 3);
    // Each list carries one unused 0 after its last node.
    EXPECT_EQ(e.nodes, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(e.weights, (std::vector<double>{1.0, 1.0, 1.0, 0.0}));
    EXPECT_EQ(e.dofs, (std::vector<int>{-1, -1, -1, 0, 0, 0, -1, -1, -1, 0, 0, 0,
                                        -1, -1, -1, 0, 0, 0, 0}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainCodeTest, CancellingTheFirstSelectionChangesNothing)
{
    run();
    EXPECT_EQ(model.selectCalls.size(), 1u);
    EXPECT_TRUE(model.storedNodes.empty());
    EXPECT_EQ(model.elementPuts, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainCodeTest, OneNodeGivesANodeAtTheSamePlace)
{
    model.selections = {{2}};
    ui.scriptAnswers({common::Answer::No});  // written as it is, after the warning
    run();
    ASSERT_EQ(model.storedNodes.size(), 1u);
    expectNodeAt(model.storedNodes[0], 2.0, 0.0, 0.0);
    ASSERT_EQ(model.storedElements.size(), 1u);
    EXPECT_EQ(model.storedElements[0].count, 1);
    EXPECT_EQ(model.storedElements[0].nodes, (std::vector<int>{2, 0}));
}

TEST_F(MainCodeTest, EmptySelectionIsAskedAgainAndPassesAreIndependent)
{
    model.selections = {{}, {1, 2}, {3}};
    ui.scriptAnswers({common::Answer::No, common::Answer::No});
    run();
    EXPECT_EQ(model.selectCalls.size(), 4u);
    ASSERT_EQ(model.storedNodes.size(), 2u);
    expectNodeAt(model.storedNodes[0], 1.0, 0.0, 0.0);
    expectNodeAt(model.storedNodes[1], 1.0, 3.0, 0.0);  // sums start afresh
    ASSERT_EQ(model.storedElements.size(), 2u);
    EXPECT_EQ(model.storedElements[1].putId, 501);
    EXPECT_EQ(model.storedElements[1].node0, 101);
}

TEST_F(MainCodeTest, NodesOnOneLineOrAtOnePointAreToldAndMayBeChanged)
{
    model.nodes[4] = {4.0, 0.0, 0.0};        // on the line through 1 and 2
    model.nodes[5] = {2.0, 0.0, 0.0};        // where 2 is
    model.nodes[6] = {1.0, 1e-7, 0.0};       // off that line by less than 1e-6 of it
    struct Case {
        std::vector<int> nodes;
        const char* question;  // empty: none
    };
    const Case cases[] = {
        {{3}, "The RBE3 spider on node 3 has a single node: the rotations of its reference node "
              "(REFC 123456) are then undetermined and Nastran stops on it.\nChange the nodes?"},
        {{2, 5}, "The RBE3 spider on nodes 2, 5 has nodes at one point: the rotations of its "
                 "reference node (REFC 123456) are then undetermined and Nastran stops on it.\n"
                 "Change the nodes?"},
        {{4, 1, 2, 6}, "The RBE3 spider on nodes 1-2, 4, 6 has nodes on one line: the rotations "
                       "of its reference node (REFC 123456) are then undetermined and Nastran "
                       "stops on it.\nChange the nodes?"},
        {{1, 2, 3}, ""},
        {{1, 5, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Cancel: the box was closed without an answer.
        for (const common::Answer answer : {common::Answer::Yes, common::Answer::No, common::Answer::Cancel}) {
            FakeModel fresh;
            fresh.nodes = model.nodes;
            fresh.selections = {c.nodes, {1, 2, 3}};
            testing_support::RecordingUi recording;
            recording.scriptAnswers({answer});
            MainCode(fresh, recording);
            if (!*c.question) {
                EXPECT_TRUE(recording.questions.empty());
                EXPECT_EQ(fresh.storedElements.size(), 2u);
                continue;
            }
            ASSERT_EQ(recording.questions.size(), 1u);
            EXPECT_EQ(recording.questions[0].text, c.question);
            EXPECT_EQ(recording.questions[0].buttons, common::Buttons::YesNo);
            ASSERT_FALSE(fresh.storedElements.empty());
            if (answer != common::Answer::No) {
                // Nothing written; the set is offered again as it stands.
                ASSERT_EQ(fresh.selectCalls.size(), 3u);
                EXPECT_FALSE(fresh.selectCalls[1].clear);
                EXPECT_TRUE(fresh.selectCalls[2].clear);
                ASSERT_EQ(fresh.storedElements.size(), 1u);
                EXPECT_EQ(fresh.storedElements[0].count, 3);
            } else {
                ASSERT_EQ(fresh.storedElements.size(), 2u);
                EXPECT_EQ(fresh.storedElements[0].count, int(c.nodes.size()));
            }
        }
    }
}

TEST_F(MainCodeTest, FailedNodePutMakesNoElementAndTheLoopGoesOn)
{
    model.nodePutFailures = 1;
    model.selections = {{1, 2, 3}, {1, 2, 3}};
    run();
    EXPECT_EQ(model.selectCalls.size(), 3u);
    ASSERT_EQ(model.storedNodes.size(), 1u);
    ASSERT_EQ(model.storedElements.size(), 1u);
    EXPECT_EQ(model.storedElements[0].node0, model.storedNodes[0].id);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("node 100 could not be stored"), std::string::npos);
}

TEST_F(MainCodeTest, UnreadableNodeIsNotAveragedAsTheOrigin)
{
    model.unreadable = {2};
    model.selections = {{1, 2, 3}};
    run();
    EXPECT_TRUE(model.storedNodes.empty());
    EXPECT_EQ(model.elementPuts, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Node 2 could not be read"), std::string::npos);
}

TEST_F(MainCodeTest, CentroidDividesByTheIdsDelivered)
{
    model.reportedCount = 5;  // two more than the set delivers
    model.selections = {{1, 2, 3}};
    run();
    ASSERT_EQ(model.storedNodes.size(), 1u);
    expectNodeAt(model.storedNodes[0], 1.0, 1.0, 0.0);
    ASSERT_EQ(model.storedElements.size(), 1u);
    EXPECT_EQ(model.storedElements[0].count, 3);
}

TEST_F(MainCodeTest, SetDeliveringMoreThanItsCountMakesNothing)
{
    model.reportedCount = 2;
    model.selections = {{1, 2, 3}};
    run();
    EXPECT_TRUE(model.storedNodes.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("more nodes than its count of 2"), std::string::npos);
}

// A write the user stopped was told by the model: the builder adds nothing.
TEST_F(MainCodeTest, FailedElementWriteIsReportedUnlessTheUserStoppedIt)
{
    const struct {
        const char* name;
        bool failList;
        int putFailure;
        std::size_t messages;
    } cases[] = {
        {"PutNodeList fails", true, rcOk, 1},
        {"Put fails", false, rcFailed, 1},
        {"Put stopped by the user", false, rcCancelled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModel fresh;
        fresh.nodes = model.nodes;
        fresh.failNodeList = c.failList;
        fresh.elementPutFailure = c.putFailure;
        fresh.selections = {{1, 2, 3}};
        testing_support::RecordingUi recording;
        MainCode(fresh, recording);
        EXPECT_EQ(fresh.storedNodes.size(), 1u);
        EXPECT_TRUE(fresh.storedElements.empty());
        EXPECT_EQ(fresh.elementPuts, c.failList ? 0 : 1);  // no Put after a failed list
        ASSERT_EQ(recording.messages.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(recording.messages[0].text,
                      "The RBE3 element 500 on the new node 100 could not be stored. No RBE3 "
                      "spider was made for this selection.");
        }
    }
}

TEST_F(MainCodeTest, NoFreeElementIdIsToldAndNoElementPut)
{
    model.nextElementId = 0;
    model.selections = {{1, 2, 3}};
    run();
    EXPECT_EQ(model.storedNodes.size(), 1u);
    EXPECT_EQ(model.elementPuts, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "No element id is free for the RBE3. No RBE3 spider was made for this selection.");
}
