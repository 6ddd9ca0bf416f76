#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the tests of pure logic (the settings file, dates, the
// countdown, file names, texts): Qt's core services, no widgets, no display.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
