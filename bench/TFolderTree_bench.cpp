// Expanding a folder with 20,000 subfolders in the folder tree, beside the
// same listing through QFileSystemModel, in one run.

#include "controls/TFolderTree.h"
#include "tests/support/TemporaryDrives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

constexpr int SubfolderCount = 20000;

// Drive C is a temporary directory holding "big/" with the subfolders.
class BigFolder
{
public:
    BigFolder() : FBig(FDrives.MakeFolders({"big"}))
    {
        for (int i = 0; i < SubfolderCount; ++i)
            ::mkdir((FBig + "/folder" + QByteArray::number(i * 7919 % SubfolderCount)).constData(), 0755);
    }
    const QByteArray &Big() const { return FBig; }

private:
    TemporaryDrives FDrives;
    QByteArray FBig;
};

BigFolder &Fixture()
{
    static BigFolder folder;
    return folder;
}

void FolderTreeExpand(benchmark::State &state)
{
    Fixture();
    TFolderTree tree;
    tree.resize(300, 600);
    tree.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.RecreateWnd();  // a fresh build: "big" not yet listed
        TTreeNode *big = tree.TopNode(0)->Item(0);
        state.ResumeTiming();
        big->SetExpanded(true);
        QCoreApplication::processEvents();  // the view lays the rows out
        if (big->Count() != SubfolderCount)
            state.SkipWithError("wrong number of children");
    }
}
BENCHMARK(FolderTreeExpand)->Unit(benchmark::kMillisecond);

void FileSystemModelListing(benchmark::State &state)
{
    const QString path = QFile::decodeName(Fixture().Big());
    for (auto _ : state) {
        QFileSystemModel model;
        model.setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        const QModelIndex index = model.setRootPath(path);
        QElapsedTimer waited;
        waited.start();
        while (model.rowCount(index) < SubfolderCount && waited.elapsed() < 60000) {
            if (model.canFetchMore(index))
                model.fetchMore(index);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (model.rowCount(index) != SubfolderCount)
            state.SkipWithError("listing did not complete");
    }
}
BENCHMARK(FileSystemModelListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
