// Test programs take the locale from the environment, as the GUI programs do
// (Qt sets it at start-up), so that the run under LC_ALL=de_DE.UTF-8 exercises
// every parse and format with a decimal comma in the C library's locale.

#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
