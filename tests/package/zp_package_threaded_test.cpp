// Packages opened on several threads at once, as the start-up loader and the
// skeleton workers do: each thread its own package, all fetched through the
// engine's files and inflated on that thread.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/testing/headless_app.h"
#include "package/zp_package.h"
#include "package_writer.h"
#include "zp_test_util.h"

TEST(ZpPackageThreaded, PackagesOpenAndReadOnSeveralThreads) {
    eng_testing::HeadlessApp app;
    const std::string root = app.dataDir() + "/content";
    std::filesystem::create_directories(root + "/spine");
    zpak::WriterOptions o;
    o.chunkSize = 4096;
    zpak::PackageWriter w(o);
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        // Sizes run from 20000 to 35000 bytes, which is five to nine chunks per file.
        files.push_back(zptest::textBytes(20000 + 3000 * i, i));
        ASSERT_TRUE(w.add("f" + std::to_string(i), files.back()));
    }
    ASSERT_TRUE(w.writeTo(root + "/spine/shared.zib"));
    // Roots and search paths are set before any thread starts and stay unchanged while they run.
    app.engine().files().setResourceRoots({root});
    app.engine().files().setSearchPaths({"spine"});

    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it. The rest is shared by reference
        // and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                zp::IPackage* pkg = zp::open("shared.zib", zp::kOpenReadOnly);
                // A failed open ends the thread, and its lost rounds show in the final count.
                if (!pkg) return;
                bool all = true;
                for (int i = 0; i < 6; ++i) {
                    // Each thread starts at a different file: thread 2 reads 2, 3, 4, 5, 0, 1.
                    const int k = (i + t) % 6;
                    all = all && zptest::readAll(*pkg, "f" + std::to_string(k)) == files[k];
                }
                zp::close(pkg);
                if (all) ++good;
            }
        });
    }
    for (auto& th : threads) th.join();
    // 4 threads times 20 rounds.
    EXPECT_EQ(good.load(), 80);
    EXPECT_EQ(app.teardown(), 0);
}
