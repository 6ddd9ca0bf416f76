// Expanding a folder with 20,000 subfolders in the folder tree, beside the
// same listing through QFileSystemModel, in one run.
//
// For its expand buttons the tree asks each subfolder whether it has
// subfolders of its own. Where the file system counts them in the link
// count (ext4, xfs, tmpfs) a count above two proves it without a listing;
// anything else (a count of two: a link to a folder may still be there, or a
// file system without such counts: btrfs, vfat, network shares) is decided
// by listing the subfolder until its first folder.

#include "controls/TFolderTree.h"
#include "tests/support/TemporaryDrives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

constexpr int SubfolderCount = 20000;

// Drive C is a temporary directory holding "empty/" with 20,000 empty
// subfolders and "nested/" with 20,000 subfolders that hold one folder each.
class BigFolders
{
public:
    BigFolders()
    {
        for (const char *kind : {"empty", "nested"}) {
            const QByteArray big = FDrives.MakeFolders({kind});
            for (int i = 0; i < SubfolderCount; ++i) {
                const QByteArray folder = big + "/folder" + QByteArray::number(i * 7919 % SubfolderCount);
                ::mkdir(folder.constData(), 0755);
                if (big.endsWith("nested"))
                    ::mkdir((folder + "/inner").constData(), 0755);
            }
        }
    }
    QByteArray Path(const char *kind) const { return FDrives.Root() + '/' + kind; }

private:
    TemporaryDrives FDrives;
};

BigFolders &Fixture()
{
    static BigFolders folders;
    return folders;
}

void FolderTreeExpand(benchmark::State &state, const char *kind, bool linkCounts)
{
    Fixture();
    const ScopedReplacement rule(LinkCountRuleSeam(), linkCounts ? LinkCountRule() : LinkCountRule([](long) {
        return ShellItem::LinkCount::NotCounted;
    }));
    TFolderTree tree;
    tree.resize(300, 600);
    tree.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.RecreateWnd();  // a fresh build: the big folder not yet listed
        TTreeNode *big = nullptr;
        for (int i = 0; i < tree.TopNode(0)->Count(); ++i) {
            if (tree.TopNode(0)->Item(i)->Text() == QLatin1String(kind))
                big = tree.TopNode(0)->Item(i);
        }
        state.ResumeTiming();
        big->SetExpanded(true);
        QCoreApplication::processEvents();  // the view lays the rows out
        if (big->Count() != SubfolderCount || big->Item(0)->HasChildren() != (QByteArray(kind) == "nested"))
            state.SkipWithError("wrong children");
    }
}
BENCHMARK_CAPTURE(FolderTreeExpand, EmptySubfolders, "empty", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FolderTreeExpand, NestedSubfolders_LinkCounts, "nested", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FolderTreeExpand, NestedSubfolders_Listing, "nested", false)->Unit(benchmark::kMillisecond);

void FileSystemModelListing(benchmark::State &state)
{
    const QString path = QFile::decodeName(Fixture().Path("empty"));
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
