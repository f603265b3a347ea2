#include <vector>

#include <gtest/gtest.h>

#include "model/shared_matrix.h"

using aero::SharedMatrix;
using aero::SharedMatrixRepCache;

namespace {

void fill(SharedMatrix& m, std::size_t rows, std::size_t cols)
{
    m.resize(rows, cols, 0.0);
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < cols; ++j)
            m[i][j] = 10.0 * i + j;
}

int cachedSlots()
{
    int n = 0;
    for (int i = 0; i < SharedMatrixRepCache::slotCount; ++i)
        n += SharedMatrixRepCache::slot(i) != nullptr;
    return n;
}

// Every test starts and ends with no live matrix, so the cache is empty.
class SharedMatrixTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SharedMatrixRepCache::liveCount(), 0); }
    void TearDown() override
    {
        EXPECT_EQ(SharedMatrixRepCache::liveCount(), 0);
        EXPECT_EQ(cachedSlots(), 0);
    }
};

}  // namespace

TEST_F(SharedMatrixTest, ResizeKeepsCommonElementsAndFillsTheRest)
{
    SharedMatrix m;
    fill(m, 2, 3);
    const double seven = 7.0;
    m.resize(2, 3, seven);  // same shape: nothing changes, fill is not applied
    EXPECT_EQ(m.element(1, 2), 12.0);

    m.resize(3, 2, seven);
    EXPECT_EQ(m.rows(), 3u);
    EXPECT_EQ(m.cols(), 2u);
    EXPECT_EQ(m.element(0, 0), 0.0);
    EXPECT_EQ(m.element(0, 1), 1.0);
    EXPECT_EQ(m.element(1, 0), 10.0);
    EXPECT_EQ(m.element(1, 1), 11.0);
    EXPECT_EQ(m.element(2, 0), 7.0);
    EXPECT_EQ(m.element(2, 1), 7.0);
}

TEST_F(SharedMatrixTest, WriteThroughProxyUnsharesTheWritingHandle)
{
    SharedMatrix a;
    fill(a, 2, 2);
    SharedMatrix b(a);
    EXPECT_TRUE(a.isShared());

    auto row = b[1];  // the proxy reaches the handle's private copy after unsharing
    row[0] = 99.0;
    EXPECT_FALSE(a.isShared());
    EXPECT_FALSE(b.isShared());
    EXPECT_EQ(b.element(1, 0), 99.0);
    EXPECT_EQ(a.element(1, 0), 10.0);
    EXPECT_EQ(b.element(0, 1), 1.0);  // the copy holds every old value
    row[1] = 5.0;
    EXPECT_EQ(b.element(1, 1), 5.0);
    EXPECT_EQ(a.element(1, 1), 11.0);

    // A resize of a shared matrix leaves the other handle its old values.
    SharedMatrix c(a);
    c.resize(1, 1, 0.0);
    EXPECT_EQ(a.rows(), 2u);
    EXPECT_EQ(a.element(1, 1), 11.0);

    SharedMatrix d;
    d = a;
    d[-0][0] = 3.0;  // int index
    EXPECT_EQ(a.element(0, 0), 0.0);
}

TEST_F(SharedMatrixTest, CacheServesOnlyTheSameShape)
{
    SharedMatrix keepAlive;  // the cache is used only while something stays live
    {
        SharedMatrix m;
        fill(m, 3, 4);
    }
    const aero::SharedMatrixRep* cached = SharedMatrixRepCache::slot(0);
    ASSERT_NE(cached, nullptr);
    ASSERT_EQ(cached->rows, 3u);

    // 4 x 3 and 12 x 1 hold as many elements but are other shapes.
    SharedMatrix transposed, column;
    transposed.resize(4, 3, 0.0);
    column.resize(12, 1, 0.0);
    EXPECT_NE(&transposed.element(0, 0), cached->data.get());
    EXPECT_NE(&column.element(0, 0), cached->data.get());

    SharedMatrix same;
    same.resize(3, 4, -1.0);
    EXPECT_EQ(&same.element(0, 0), cached->data.get());
    EXPECT_EQ(same.element(2, 3), -1.0);  // a resize writes every element
}

TEST_F(SharedMatrixTest, FifthReleasePushesTheOldestOut)
{
    SharedMatrix keepAlive;
    {
        std::vector<SharedMatrix> matrices(5);
        for (std::size_t k = 0; k < 5; ++k)
            matrices[k].resize(k + 1, 1, 0.0);
        // Their five 0 x 0 representations already went through the cache.
    }
    // Destroyed in order 1 x 1 .. 5 x 1: the last four remain, newest first.
    ASSERT_EQ(cachedSlots(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SharedMatrixRepCache::slot(i)->rows, static_cast<std::size_t>(5 - i));
}

TEST_F(SharedMatrixTest, ReleasingTheLastLiveMatrixEmptiesTheCache)
{
    {
        SharedMatrix a, b;
        fill(a, 2, 2);
        fill(b, 3, 1);
        EXPECT_GT(cachedSlots(), 0);
    }
    EXPECT_EQ(cachedSlots(), 0);
    EXPECT_EQ(SharedMatrixRepCache::liveCount(), 0);
}

TEST_F(SharedMatrixTest, MatrixTimesVector)
{
    SharedMatrix m;
    fill(m, 2, 3);
    const std::vector<double> expected = {0 + 1 + 4, 10 + 11 + 24};
    EXPECT_EQ(m * std::vector<double>({1, 1, 2}), expected);

    SharedMatrix empty;
    EXPECT_TRUE((empty * std::vector<double>{}).empty());
    SharedMatrix noColumns;
    noColumns.resize(3, 0, 0.0);
    EXPECT_EQ(noColumns * std::vector<double>{}, std::vector<double>(3, 0.0));
}
